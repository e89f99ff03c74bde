// The About box as a real Win32 dialog, where only Win32 shows it: the program's icon in its icon
// control, its text shown without mnemonic prefixes, and OK drawn as the default push button. The
// scenarios every backend shares are the behaviour suite's (tests/behaviour).
#include <gtest/gtest.h>

#include "calculator_fixture.h"

namespace {

TEST(AboutBox, ShowsTheProgramIconItsTextWithoutPrefixesAndADefaultOk) {
  Calculator w;
  driver::BoxWatcher watcher(driver::Closing::Ok);
  w.Click(IDC_HELP_BUTTON);
  ASSERT_EQ(watcher.Seen().size(), 1U);
  const driver::BoxSeen& box = watcher.Seen().front();
  EXPECT_TRUE(box.textShowsAmpersands);
  ASSERT_NE(box.icon, nullptr);
  EXPECT_EQ(box.icon, driver::ProgramIcon(IDR_MAINFRAME));
  EXPECT_EQ(box.defaultId, IDOK);
  EXPECT_TRUE(box.defaultIsDefaultPushButton);
}

}  // namespace
