// The About box: the program's title, version and author, from its template. No values, no
// exchange, no commands of its own.
#pragma once

#include "platform/framework.h"

class CAboutDlg : public CDialog {
 public:
  CAboutDlg();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
};

// Runs the About box modally over the main window.
void ShowAboutBox();
