// The calculator as the program runs it, for the behaviour table in a browser: its application
// also writes on the page's console the result the calculator ended with and each help command
// that reached it, which the page itself does not show (tests/web/behaviour_table.js reads them).
// Everything else, the dialogs and the backend, is the program's.
#include <cstdio>

#include "platform/framework.h"
#include "ui/quelmire_dlg.h"

namespace {

class BehaviourApp : public CWinApp {
 public:
  BOOL InitInstance() override {
    CQuelmireDlg dlg;
    m_pMainWnd = &dlg;
    const auto result = dlg.DoModal();
    m_pMainWnd = nullptr;
    std::printf("quelmire-behaviour: ended %d\n", static_cast<int>(result));
    std::fflush(stdout);
    return FALSE;
  }
  void OnHelpCommand() {
    std::printf("quelmire-behaviour: help\n");
    std::fflush(stdout);
  }
  const MessageMap* GetMessageMap() const override { return &messageMap; }

  static const MessageMapEntry messageEntries[];
  static const MessageMap messageMap;
};

const MessageMapEntry BehaviourApp::messageEntries[] = {
    OnCommand(0, ID_HELP, Bind<&BehaviourApp::OnHelpCommand>),
};
const MessageMap BehaviourApp::messageMap{&CWinApp::messageMap, messageEntries};

BehaviourApp theApp;

}  // namespace
