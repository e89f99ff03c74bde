// The behaviour suite on the Win32 backend, under Windows or Wine: the real dialogs driven through
// window messages and the dialog manager's own input path, modal boxes closed from inside their
// loops by the Win32 driver's watcher.
#include <gtest/gtest.h>

#include <cstdlib>

#include "calculator_holder.h"
#include "driver.h"
#include "win32_driver.h"

namespace behaviour {

namespace {

constexpr unsigned kMoveCommand = 0xF010;

driver::Closing ClosingFor(Answer answer) {
  switch (answer) {
    case Answer::Enter:
      return driver::Closing::Enter;
    case Answer::Escape:
      return driver::Closing::Escape;
    case Answer::CloseCommand:
      return driver::Closing::CloseCommand;
  }
  return driver::Closing::Ok;
}

class Win32Driver final : public Driver {
 public:
  Win32Driver() {
    driver::Pump();
    Arm(Answer::Enter);
  }

  void Focus(int id) override { driver::Focus(Item(id)); }
  void SelectAll(int id) override { driver::SelectAll(Item(id)); }
  void TypeChars(std::string_view text) override {
    driver::TypeChars(driver::FocusOf(Window()), text);
  }
  void Paste(int id, std::string_view text) override {
    driver::Focus(Item(id));
    ASSERT_TRUE(driver::Paste(Item(id), text)) << "the clipboard could not be set";
  }
  void Click(int id) override { driver::Click(Item(id)); }
  void Press(Key key) override {
    switch (key) {
      case Key::Tab:
        return driver::PressKey(driver::FocusOf(Window()), driver::Key::Tab);
      case Key::Enter:
        return driver::PressKey(driver::FocusOf(Window()), driver::Key::Return);
      case Key::Escape:
        return driver::PressKey(driver::FocusOf(Window()), driver::Key::Escape);
      case Key::F1:
        // Through the system's input, which makes F1 into WM_HELP.
        return driver::PressKeyThroughInput(driver::Key::F1);
    }
  }
  void PressMnemonic(char letter) override {
    driver::PressKey(driver::FocusOf(Window()), driver::LetterKey(letter), driver::With::Alt);
  }
  void SystemCommand(unsigned command) override {
    if ((command & 0xFFF0U) == kMoveCommand) {
      // The system's move runs its own loop until a key ends it: Esc ends it where it started.
      // Where the move is left to a window manager there is no loop, and the Esc is dropped
      // unread rather than left to cancel the calculator.
      driver::PostKey(Window(), driver::Key::Escape);
    }
    driver::SendSystemCommand(Window(), command);
    driver::DiscardKeys();
    driver::Pump();
  }
  void ChooseMenuItem(unsigned command) override {
    bool found = false;
    for (const driver::MenuItem& item : driver::SystemMenuItems(Window())) {
      found = found || (!item.separator && item.id == command);
    }
    ASSERT_TRUE(found) << "no system menu item for command " << command;
    // Choosing an item sends its command.
    SystemCommand(command);
  }
  void Command(unsigned id) override { m_calculator.Command(id); }
  void CloseRequest() override { driver::Send(Window(), WM_CLOSE, 0, 0); }
  void Arm(Answer answer) override {
    m_watcher.reset();
    m_watcher = std::make_unique<driver::BoxWatcher>(ClosingFor(answer));
  }
  void RunModally() override { m_calculator.RunModally(); }

  std::string Text(int id) override { return driver::TextOf(Item(id)); }
  int Focused() override {
    const driver::Window focus = driver::FocusOf(Window());
    return focus != nullptr ? driver::IdOf(focus) : 0;
  }
  std::pair<int, int> Selection(int id) override {
    const driver::Selection selection = driver::SelectionOf(Item(id));
    return {selection.start, selection.end};
  }
  std::string Caption() override { return driver::TextOf(Window()); }
  bool ShowsProgramIcon() override {
    const driver::Icon icon = driver::ProgramIcon(IDR_MAINFRAME);
    return icon != nullptr && driver::WindowIcon(Window(), true) == icon &&
           driver::WindowIcon(Window(), false) == icon;
  }
  // The button DM_GETDEFID names, when it is the one button drawn as the default.
  int DefaultButton() override {
    const int id = driver::DefaultIdOf(Window());
    for (int other : TabOrder()) {
      const bool isDefault =
          driver::ClassOf(Item(other)) == "Button" && driver::IsDefaultPushButton(Item(other));
      if (isDefault != (other == id)) {
        return 0;
      }
    }
    return id;
  }
  std::vector<MenuItem> SystemMenu() override {
    std::vector<MenuItem> items;
    for (const driver::MenuItem& item : driver::SystemMenuItems(Window())) {
      items.push_back({item.separator, item.id, item.text});
    }
    return items;
  }
  std::vector<BoxSeen> Boxes() override {
    std::vector<BoxSeen> boxes;
    for (const driver::BoxSeen& box : m_watcher->Seen()) {
      BoxSeen seen;
      seen.caption = box.caption;
      seen.text = box.text;
      seen.defaultButton = box.defaultText;
      seen.ownedByCalculator = box.owner != nullptr && box.owner == Window();
      seen.ownerTookNoInput = box.owner != nullptr && !box.ownerEnabled;
      seen.centredOverOwner = box.owner != nullptr && std::abs(box.offsetFromOwnerCentreX) <= 1 &&
                              std::abs(box.offsetFromOwnerCentreY) <= 1;
      seen.gone = !driver::Exists(box.box);
      boxes.push_back(seen);
    }
    return boxes;
  }
  std::optional<int> Result() override { return m_calculator.Result(); }
  bool Shows() override { return Window() != nullptr && driver::IsVisible(Window()); }
  // Enabled, and the keyboard's focus on one of its controls or itself.
  bool TakesInput() override {
    const driver::Window focus = driver::FocusOf(Window());
    return driver::IsEnabled(Window()) && focus != nullptr && driver::RootOf(focus) == Window();
  }
  int HelpCommands() override { return m_calculator.HelpCommands(); }

 private:
  driver::Window Window() const { return m_calculator.Window(); }
  driver::Window Item(int id) const { return m_calculator.Item(id); }

  CalculatorHolder m_calculator;
  std::unique_ptr<driver::BoxWatcher> m_watcher;
};

}  // namespace

std::unique_ptr<Driver> MakeDriver() {
  return std::make_unique<Win32Driver>();
}

}  // namespace behaviour
