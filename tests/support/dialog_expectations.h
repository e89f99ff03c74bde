// What the window tests of both systems expect of the calculator, stated once: the order Tab
// visits its stops in, and an application object that counts the help commands reaching it.
#pragma once

#include <array>

#include "platform/framework.h"
#include "res/resource.h"

// The thirteen tab stops from OK, which has the first focus; one more Tab comes back to OK.
inline constexpr std::array<int, 13> kTabOrder{
    IDOK,
    IDCANCEL,
    IDC_PARAM,
    IDC_MIN_VALUE,
    IDC_MAX_VALUE,
    IDC_DURATION,
    IDC_DPS_MIN,
    IDC_DPS_MAX,
    IDC_DAMAGE_MIN,
    IDC_DAMAGE_MAX,
    IDC_EVALUATE_DAMAGES,
    IDC_EVALUATE_PARAMETERS,
    IDC_HELP_BUTTON,
};

// An application whose table takes the standard help command and counts it, so that a test sees
// the command go on from the dialog to the application.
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
