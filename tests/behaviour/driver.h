// What a backend's driver does for the behaviour suite: act on a calculator opened as the
// application's main window, as a user and the window system do, and report what it shows. Each
// backend's runner defines MakeDriver; the scenarios (scenarios.h) are run over it by runner.cpp.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "scenarios.h"

namespace behaviour {

// What a modal box showed while it was open.
struct BoxSeen {
  std::string caption;
  std::string text;           // the box's first non-empty text
  std::string defaultButton;  // the text of the button Enter would press
  bool ownedByCalculator = false;
  bool ownerTookNoInput = false;  // while the box was open
  bool centredOverOwner = false;  // within a pixel, frames included
  bool gone = false;              // once the action that opened it had returned
};

struct MenuItem {
  bool separator = false;
  unsigned command = 0;
  std::string text;
};

class Driver {
 public:
  virtual ~Driver() = default;

  // ---- Acting. Controls are named by their identifier in the template.
  virtual void Focus(int id) = 0;
  virtual void SelectAll(int id) = 0;
  virtual void TypeChars(std::string_view text) = 0;  // to the focused control; "\b" a backspace
  virtual void Paste(int id, std::string_view text) = 0;
  virtual void Click(int id) = 0;
  virtual void Press(Key key) = 0;  // to the focused control
  virtual void PressMnemonic(char letter) = 0;
  virtual void SystemCommand(unsigned command) = 0;
  virtual void ChooseMenuItem(unsigned command) = 0;
  virtual void CloseRequest() = 0;
  virtual void Command(unsigned id) = 0;
  // Boxes that open from now on are answered so and recorded; forgets those recorded.
  virtual void Arm(Answer answer) = 0;
  virtual void RunModally() = 0;

  // ---- Reading
  virtual std::string Text(int id) = 0;
  virtual int Focused() = 0;  // the identifier of the focused control, 0 for none of them
  virtual std::pair<int, int> Selection(int id) = 0;
  virtual std::string Caption() = 0;
  virtual bool ShowsProgramIcon() = 0;
  virtual int DefaultButton() = 0;
  virtual std::vector<MenuItem> SystemMenu() = 0;
  virtual std::vector<BoxSeen> Boxes() = 0;
  virtual std::optional<int> Result() = 0;
  virtual bool Shows() = 0;       // visible
  virtual bool TakesInput() = 0;  // enabled and has the keyboard
  virtual int HelpCommands() = 0;
};

// A driver over a calculator just opened; defined by each backend's runner.
std::unique_ptr<Driver> MakeDriver();

}  // namespace behaviour
