// The calculator opened as start-up opens it, the application's main window, but without a modal
// loop, so that a test gives it input; the main window no longer once the opener goes. How a test
// drives it and what it reads are left to each suite's fixture, on its backend.
#pragma once

#include <memory>

#include "platform/framework.h"
#include "ui/quelmire_dlg.h"

class OpenedCalculator {
 public:
  OpenedCalculator() : m_dialog(std::make_unique<CQuelmireDlg>()) {
    AfxGetApp()->m_pMainWnd = m_dialog.get();
    m_dialog->Create();
  }
  ~OpenedCalculator() { AfxGetApp()->m_pMainWnd = nullptr; }
  OpenedCalculator(const OpenedCalculator&) = delete;
  OpenedCalculator& operator=(const OpenedCalculator&) = delete;

  CQuelmireDlg& Dialog() { return *m_dialog; }
  const CQuelmireDlg& Dialog() const { return *m_dialog; }

  // Closes the open calculator and puts a new one in its place as the main window, not yet
  // created: for a test that runs it modally.
  CQuelmireDlg& Replace() {
    m_dialog = std::make_unique<CQuelmireDlg>();
    AfxGetApp()->m_pMainWnd = m_dialog.get();
    return *m_dialog;
  }

 private:
  std::unique_ptr<CQuelmireDlg> m_dialog;
};
