// The application: runs the calculator dialog as the main window, then ends the program.
#pragma once

#include "platform/framework.h"

class CQuelmireApp : public CWinApp {
 public:
  CQuelmireApp();

  BOOL InitInstance() override;

  const MessageMap* GetMessageMap() const override;
  static const MessageMap messageMap;
};

extern CQuelmireApp theApp;
