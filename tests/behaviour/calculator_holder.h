// The calculator a driver acts on, held as start-up holds it: the application's main window,
// opened without a modal loop so that the driver gives it input, or run modally to its end. The
// application object counts the help commands that reach it.
#pragma once

#include <optional>

#include "opened_calculator.h"
#include "platform/framework.h"
#include "ui/quelmire_dlg.h"

namespace behaviour {

// An application whose table takes the standard help command and counts it, so that a scenario
// sees the command go on from the dialog to the application.
class HelpCountingApp : public CWinApp {
 public:
  void OnCountHelp() { ++helpCommands; }
  const MessageMap* GetMessageMap() const override { return &messageMap; }

  int helpCommands = 0;

  static const MessageMapEntry messageEntries[];
  static const MessageMap messageMap;
};

inline const MessageMapEntry HelpCountingApp::messageEntries[] = {
    OnCommand(0, ID_HELP, Bind<&HelpCountingApp::OnCountHelp>),
};
inline const MessageMap HelpCountingApp::messageMap{&CWinApp::messageMap, messageEntries};

// The test program's one application object.
HelpCountingApp& TheApp();

class CalculatorHolder {
 public:
  CalculatorHolder() : m_helpAtStart(TheApp().helpCommands) {}

  CQuelmireDlg& Dialog() { return m_calculator.Dialog(); }
  HWND Window() const { return m_calculator.Dialog().GetSafeHwnd(); }
  HWND Item(int id) const { return m_calculator.Dialog().GetDlgItem(id); }

  // Replaces the open calculator with one run modally; returns once that run has ended.
  void RunModally() { m_modalResult = static_cast<int>(m_calculator.Replace().DoModal()); }
  std::optional<int> Result() const {
    return m_modalResult ? m_modalResult : m_calculator.Dialog().Result();
  }
  // A command (WM_COMMAND) sent to the calculator's window procedure.
  void Command(unsigned id) { Dialog().SendMessageA(WM_COMMAND, seam::CommandParameter(id, 0)); }
  int HelpCommands() const { return TheApp().helpCommands - m_helpAtStart; }

 private:
  OpenedCalculator m_calculator;
  std::optional<int> m_modalResult;
  int m_helpAtStart;
};

}  // namespace behaviour
