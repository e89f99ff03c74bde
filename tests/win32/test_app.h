// The window tests' one application object. It counts the help commands that reach it, so that a
// test can see the standard help command go on from the dialog to the application.
#pragma once

#include "framework.h"

class TestApp : public CWinApp {
 public:
  void OnCountHelp() { ++helpCommands; }
  const MessageMap* GetMessageMap() const override { return &messageMap; }

  int helpCommands = 0;

  static const MessageMapEntry messageEntries[];
  static const MessageMap messageMap;
};

TestApp& TheTestApp();
