#include "app/quelmire_app.h"

#include "ui/quelmire_dlg.h"

const MessageMapEntry kQuelmireAppEntries[] = {
    OnCommand(0, ID_HELP, Bind<&CWinApp::OnHelp>),
};
const MessageMap CQuelmireApp::messageMap{&CWinApp::messageMap, kQuelmireAppEntries};

const MessageMap* CQuelmireApp::GetMessageMap() const {
  return &messageMap;
}

CQuelmireApp::CQuelmireApp() = default;

CQuelmireApp theApp;

BOOL CQuelmireApp::InitInstance() {
  Enable3dControls();

  CQuelmireDlg dlg;
  m_pMainWnd = &dlg;
  dlg.DoModal();

  // The dialog has closed: end the program rather than start a message loop.
  m_pMainWnd = nullptr;
  return FALSE;
}
