// The calculator a driver acts on, held as start-up holds it: the application's main window,
// opened without a modal loop so that the driver gives it input, or run modally to its end. The
// application object counts the help commands that reach it.
#pragma once

#include <memory>
#include <optional>

#include "dialog_expectations.h"
#include "ui/quelmire_dlg.h"

namespace behaviour {

// The test program's one application object.
HelpCountingApp& TheApp();

class CalculatorHolder {
 public:
  CalculatorHolder() : m_helpAtStart(TheApp().helpCommands) {
    m_dialog = std::make_unique<CQuelmireDlg>();
    TheApp().m_pMainWnd = m_dialog.get();
    m_dialog->Create();
  }
  ~CalculatorHolder() { TheApp().m_pMainWnd = nullptr; }
  CalculatorHolder(const CalculatorHolder&) = delete;
  CalculatorHolder& operator=(const CalculatorHolder&) = delete;

  CQuelmireDlg& Dialog() { return *m_dialog; }
  HWND Window() const { return m_dialog->GetSafeHwnd(); }
  HWND Item(int id) const { return m_dialog->GetDlgItem(id); }

  // Replaces the open calculator with one run modally; returns once that run has ended.
  void RunModally() {
    m_dialog = std::make_unique<CQuelmireDlg>();
    TheApp().m_pMainWnd = m_dialog.get();
    m_modalResult = static_cast<int>(m_dialog->DoModal());
  }
  std::optional<int> Result() const { return m_modalResult ? m_modalResult : m_dialog->Result(); }
  int HelpCommands() const { return TheApp().helpCommands - m_helpAtStart; }

 private:
  std::unique_ptr<CQuelmireDlg> m_dialog;
  std::optional<int> m_modalResult;
  int m_helpAtStart;
};

}  // namespace behaviour
