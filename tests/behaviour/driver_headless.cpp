// The behaviour suite on the headless backend: the calculator in memory, input given through the
// backend's own functions, modal boxes answered from inside their loops by a posted task.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "calculator_holder.h"
#include "driver.h"
#include "headless_input.h"
#include "platform/backends/headless/headless.h"

namespace behaviour {

namespace {

class HeadlessDriver final : public Driver {
 public:
  HeadlessDriver() : m_starvedAtStart(headless::StarvedLoops()) { Arm(Answer::Enter); }
  ~HeadlessDriver() override {
    headless::SetModalHook(nullptr);
    EXPECT_EQ(headless::StarvedLoops(), m_starvedAtStart) << "a box was left unanswered";
  }

  void Focus(int id) override { headless::Focus(Item(id)); }
  void SelectAll(int id) override { seam::SelectAll(Item(id)); }
  void TypeChars(std::string_view text) override { headless::TypeText(text); }
  void Paste(int id, std::string_view text) override {
    Focus(id);
    headless::Paste(text);
  }
  void Click(int id) override { headless::Click(Item(id)); }
  void Press(Key key) override {
    const unsigned keys[] = {seam::key::kTab, seam::key::kEnter, seam::key::kEscape,
                             seam::key::kF1};
    headless::PressKey(keys[static_cast<int>(key)]);
  }
  void PressMnemonic(char letter) override { headless::PressMnemonic(letter); }
  void SystemCommand(unsigned command) override {
    m_calculator.Window()->sink->Deliver(seam::message::kSysCommand, command, 0);
  }
  void ChooseMenuItem(unsigned command) override {
    headless::ChooseMenuItem(m_calculator.Window(), command);
  }
  void Command(unsigned id) override { m_calculator.Command(id); }
  // The window manager's close request, as WM_CLOSE; Alt+F4 is the keyboard test's
  // (tests/window/test_keyboard.cpp), through the same dialog manager.
  void CloseRequest() override {
    m_calculator.Window()->sink->Deliver(seam::message::kClose, 0, 0);
  }
  void Arm(Answer answer) override {
    m_boxes.clear();
    headless::SetModalHook([this, answer](WindowObject* box) {
      m_boxes.emplace_back(box, Describe(box));
      headless::Post([box, answer] {
        switch (answer) {
          case Answer::Enter:
            return headless::PressKey(seam::key::kEnter);
          case Answer::Escape:
            return headless::PressKey(seam::key::kEscape);
          case Answer::CloseCommand:
            return headless::ChooseMenuItem(box, seam::kSystemClose);
        }
      });
    });
  }
  void RunModally() override { m_calculator.RunModally(); }

  std::string Text(int id) override { return Item(id)->text; }
  int Focused() override {
    const WindowObject* focus = m_calculator.Window()->focus;
    return focus != nullptr ? focus->id : 0;
  }
  std::pair<int, int> Selection(int id) override {
    return {Item(id)->selectionStart, Item(id)->selectionEnd};
  }
  std::string Caption() override { return m_calculator.Window()->text; }
  bool ShowsProgramIcon() override {
    const HICON icon =
        LoadIconA(AfxFindResourceHandle(IDR_MAINFRAME, RT_GROUP_ICON), IDR_MAINFRAME);
    const WindowObject* window = m_calculator.Window();
    return icon != nullptr && window->bigIcon == icon && window->smallIcon == icon;
  }
  // The one button drawn as the default; 0 when none or several are.
  int DefaultButton() override { return DefaultOf(m_calculator.Window()); }
  std::vector<MenuItem> SystemMenu() override {
    std::vector<MenuItem> items;
    for (const auto& item : m_calculator.Window()->systemMenu->items) {
      items.push_back({item.separator, static_cast<unsigned>(item.id), item.text});
    }
    return items;
  }
  std::vector<BoxSeen> Boxes() override {
    const std::vector<WindowObject*> shown = headless::VisibleDialogs();
    std::vector<BoxSeen> boxes;
    for (auto [window, seen] : m_boxes) {
      seen.gone = std::find(shown.begin(), shown.end(), window) == shown.end();
      boxes.push_back(seen);
    }
    return boxes;
  }
  std::optional<int> Result() override { return m_calculator.Result(); }
  bool Shows() override {
    return m_calculator.Window() != nullptr && m_calculator.Window()->visible;
  }
  bool TakesInput() override {
    return m_calculator.Window()->enabled && headless::ActiveWindow() == m_calculator.Window();
  }
  int HelpCommands() override { return m_calculator.HelpCommands(); }

 private:
  WindowObject* Item(int id) { return m_calculator.Item(id); }
  static int DefaultOf(const WindowObject* dialog) {
    int found = 0;
    for (const auto& control : dialog->controls) {
      if (control->isDefault) {
        if (found != 0) {
          return 0;
        }
        found = control->id;
      }
    }
    return found;
  }

  BoxSeen Describe(const WindowObject* box) {
    BoxSeen seen;
    seen.caption = box->text;
    for (const auto& control : box->controls) {
      if (control->kind == res::ControlKind::StaticText && !control->text.empty() &&
          seen.text.empty()) {
        seen.text = control->text;
      }
      if (control->isDefault) {
        seen.defaultButton = control->text;
      }
    }
    seen.ownedByCalculator = box->owner != nullptr && box->owner == m_calculator.Window();
    seen.ownerTookNoInput = box->owner != nullptr && !box->owner->enabled;
    if (box->owner != nullptr) {
      const seam::Rect& frame = box->frame;
      const seam::Rect& owner = box->owner->frame;
      seen.centredOverOwner = std::abs(frame.left + frame.right - owner.left - owner.right) <= 2 &&
                              std::abs(frame.top + frame.bottom - owner.top - owner.bottom) <= 2;
    }
    return seen;
  }

  CalculatorHolder m_calculator;
  std::vector<std::pair<const WindowObject*, BoxSeen>> m_boxes;
  int m_starvedAtStart;
};

}  // namespace

std::unique_ptr<Driver> MakeDriver() {
  return std::make_unique<HeadlessDriver>();
}

}  // namespace behaviour
