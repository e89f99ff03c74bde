// The real program in a child process, ended each way a user ends it: OK, Enter, Cancel, Esc and
// the close command all end the process with status 0, and an OK refused over a field that does
// not read keeps it running. Input is posted to the program's windows, so it arrives through the
// program's own modal loop; the program is started by name from its folder (the test's working
// directory).
#include <gtest/gtest.h>

#include <functional>

#include "core/text_forms.h"
#include "platform/types.h"
#include "res/resource.h"
#include "win32_driver.h"

namespace {

using driver::Key;
using driver::Window;

constexpr const char* kProgram = "quelmire.exe";

// Moves the program's focus with Tab until it is on `target`, one press at a time.
bool TabTo(Window calculator, Window target) {
  for (int i = 0; i < 13 && driver::FocusOf(calculator) != target; ++i) {
    Window from = driver::FocusOf(calculator);
    driver::PostKey(from, Key::Tab);
    if (!driver::WaitUntil([&] { return driver::FocusOf(calculator) != from; })) {
      return false;
    }
  }
  return driver::FocusOf(calculator) == target;
}

struct Ending {
  const char* name;
  std::function<void(Window calculator)> end;
};

const Ending kEndings[] = {
    {"OK", [](Window w) { driver::PostClick(driver::Child(w, IDOK)); }},
    {"Enter in Param",
     [](Window w) {
       Window param = driver::Child(w, IDC_PARAM);
       ASSERT_TRUE(TabTo(w, param));
       driver::PostChars(param, "5");
       driver::PostKey(param, Key::Return);
     }},
    {"Cancel", [](Window w) { driver::PostClick(driver::Child(w, IDCANCEL)); }},
    {"Esc", [](Window w) { driver::PostKey(driver::FocusOf(w), Key::Escape); }},
    {"WM_CLOSE", [](Window w) { driver::Post(w, WM_CLOSE, 0, 0); }},
    {"SC_CLOSE", [](Window w) { driver::Post(w, WM_SYSCOMMAND, SC_CLOSE, 0); }},
};

TEST(ProgramEnds, EachWayOfClosingTheCalculatorEndsTheProcessWithStatusZero) {
  for (const Ending& ending : kEndings) {
    SCOPED_TRACE(ending.name);
    driver::ChildProgram program(kProgram);
    Window calculator = program.WaitForDialog("Quelmire");
    ASSERT_NE(calculator, nullptr);
    ASSERT_TRUE(driver::WaitUntil(
        [&] { return driver::FocusOf(calculator) == driver::Child(calculator, IDOK); }));
    ending.end(calculator);
    EXPECT_EQ(program.WaitForExit(), std::optional<unsigned long>(0));
  }
}

TEST(ProgramEnds, OkRefusedOverAFieldThatDoesNotReadKeepsTheProgramRunning) {
  driver::ChildProgram program(kProgram);
  Window calculator = program.WaitForDialog("Quelmire");
  ASSERT_NE(calculator, nullptr);
  ASSERT_TRUE(driver::WaitUntil(
      [&] { return driver::FocusOf(calculator) == driver::Child(calculator, IDOK); }));
  Window param = driver::Child(calculator, IDC_PARAM);
  driver::SetText(param, "junk");
  driver::PostClick(driver::Child(calculator, IDOK));

  Window box = program.WaitForDialog("Quelmire", calculator);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(driver::Describe(box).text, kUnsignedParseMessage);
  EXPECT_TRUE(program.Running());
  driver::PostClick(driver::Child(box, IDOK));
  ASSERT_TRUE(driver::WaitUntil([&] { return !driver::Exists(box); }));
  ASSERT_TRUE(driver::WaitUntil([&] { return driver::FocusOf(calculator) == param; }));
  EXPECT_TRUE(program.Running());
  EXPECT_TRUE(driver::IsVisible(calculator));
  EXPECT_EQ(driver::TextOf(param), "junk");

  driver::SetText(param, "8");
  driver::PostClick(driver::Child(calculator, IDOK));
  EXPECT_EQ(program.WaitForExit(), std::optional<unsigned long>(0));
}

}  // namespace
