// The About box on Win32 and the system menu that leads to it: the menu's entries, which system
// commands open the box, the Help button and its mnemonic, the box's content and ownership, and
// that closing it, each way, changes nothing in the calculator.
#include <gtest/gtest.h>

#include <cstdlib>

#include "calculator_fixture.h"

namespace {

using driver::Closing;
using driver::Key;

constexpr UINT kMoveCommand = 0xF010;  // SC_MOVE

TEST(AboutBox, TheSystemMenuEndsWithASeparatorAndTheAboutEntry) {
  Calculator w;
  const std::vector<driver::MenuItem> items = driver::SystemMenuItems(w.Window());
  ASSERT_GE(items.size(), 3U);
  EXPECT_TRUE(items[items.size() - 2].separator);
  const driver::MenuItem& last = items.back();
  EXPECT_FALSE(last.separator);
  EXPECT_EQ(last.text, "&About Quelmire...");
  EXPECT_EQ(last.id, IDM_ABOUTBOX);
  // The entries before them are the system's own: close among them, and no second About entry.
  for (std::size_t i = 0; i + 1 < items.size(); ++i) {
    EXPECT_NE(items[i].id, IDM_ABOUTBOX) << i;
  }
}

// (nID & 0xFFF0) == 0x0010 opens the box; every other command has its default processing.
TEST(AboutBox, SystemCommandsFrom0x10To0x1FOpenTheBoxAndOthersDoNot) {
  struct Case {
    UINT command;
    bool opens;
  };
  const Case cases[] = {{0x0010, true},  {0x0013, true},  {0x001F, true},
                        {0x000F, false}, {0x0020, false}, {kMoveCommand, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    Calculator w;
    driver::BoxWatcher watcher(Closing::Escape);
    if (c.command == kMoveCommand) {
      // The system's move runs its own loop until a key ends it: Esc ends it where it started.
      // Where the move is left to a window manager there is no loop, and the Esc is dropped
      // unread rather than left to cancel the calculator.
      driver::PostKey(w.Window(), Key::Escape);
    }
    driver::SendSystemCommand(w.Window(), c.command);
    driver::DiscardKeys();
    driver::Pump();
    ASSERT_EQ(watcher.Seen().size(), c.opens ? 1U : 0U);
    if (c.opens) {
      EXPECT_EQ(watcher.Seen().front().caption, "About Quelmire");
    }
    EXPECT_FALSE(w.Dialog().Result().has_value());
    EXPECT_TRUE(driver::IsVisible(w.Window()));
  }
  Calculator w;
  driver::BoxWatcher watcher;
  driver::SendSystemCommand(w.Window(), SC_CLOSE);
  EXPECT_TRUE(watcher.Seen().empty());
  EXPECT_EQ(w.Dialog().Result(), std::optional<int>(IDCANCEL));
}

// A click on Help, and Alt+H from a button or from an edit, each open the box, owned by the
// calculator, which is disabled while the box is open and enabled again after.
TEST(AboutBox, HelpAndItsMnemonicOpenTheBoxOverTheDisabledCalculator) {
  enum class Way { Click, AltHOnOk, AltHInParam };
  for (Way way : {Way::Click, Way::AltHOnOk, Way::AltHInParam}) {
    SCOPED_TRACE(static_cast<int>(way));
    Calculator w;
    driver::BoxWatcher watcher(Closing::Escape);
    switch (way) {
      case Way::Click:
        w.Click(IDC_HELP_BUTTON);
        break;
      case Way::AltHOnOk:
        driver::PressKey(w.Focused(), Key::H, driver::With::Alt);
        break;
      case Way::AltHInParam:
        driver::Focus(w.Item(IDC_PARAM));
        driver::PressKey(w.Focused(), Key::H, driver::With::Alt);
        break;
    }
    ASSERT_EQ(watcher.Seen().size(), 1U);
    const driver::BoxSeen& box = watcher.Seen().front();
    EXPECT_EQ(box.caption, "About Quelmire");
    EXPECT_EQ(box.owner, w.Window());
    EXPECT_FALSE(box.ownerEnabled);
    EXPECT_LE(std::abs(box.offsetFromOwnerCentreX), 1);  // opened centred over the calculator
    EXPECT_LE(std::abs(box.offsetFromOwnerCentreY), 1);
    EXPECT_FALSE(driver::Exists(box.box));
    EXPECT_TRUE(driver::IsEnabled(w.Window()));
    EXPECT_FALSE(w.Dialog().Result().has_value());
  }
}

TEST(AboutBox, ShowsTitleVersionAndAuthorTheProgramIconAndADefaultOk) {
  Calculator w;
  driver::BoxWatcher watcher(Closing::Ok);
  w.Click(IDC_HELP_BUTTON);
  ASSERT_EQ(watcher.Seen().size(), 1U);
  const driver::BoxSeen& box = watcher.Seen().front();
  EXPECT_EQ(box.text, "Quelmire\nVersion 1.0\n\nA Little Application by Tarrowby");
  EXPECT_TRUE(box.textShowsAmpersands);
  ASSERT_NE(box.icon, nullptr);
  EXPECT_EQ(box.icon, driver::ProgramIcon(IDR_MAINFRAME));
  EXPECT_EQ(box.defaultId, IDOK);
  EXPECT_TRUE(box.defaultIsDefaultPushButton);
}

// No exchange happens around the box: typed and pasted texts that were never evaluated, one that
// would not even read, stay as they were, whichever way the box is closed.
TEST(AboutBox, ClosingTheBoxEachWayLeavesEveryFieldsTextAsItWas) {
  for (Closing closing : {Closing::Ok, Closing::Escape, Closing::CloseCommand}) {
    SCOPED_TRACE(static_cast<int>(closing));
    Calculator w;
    w.TypeParameters("75", "256", "512");
    w.Click(IDC_EVALUATE_DAMAGES);
    w.Type(IDC_PARAM, "9");
    ASSERT_TRUE(w.Paste(IDC_DURATION, "junk"));
    const EightTexts before = w.Texts();
    driver::BoxWatcher watcher(closing);
    w.Click(IDC_HELP_BUTTON);
    ASSERT_EQ(watcher.Seen().size(), 1U);
    EXPECT_FALSE(driver::Exists(watcher.Seen().front().box));
    EXPECT_EQ(w.Texts(), before);
    EXPECT_FALSE(w.Dialog().Result().has_value());
    EXPECT_TRUE(driver::IsEnabled(w.Window()));
  }
}

}  // namespace
