// The calculator as a real Win32 dialog, where only Win32 shows it: the window classes and style
// bits of its edits, and the system's warning icon in the message of a failed read. The scenarios
// every backend shares are the behaviour suite's (tests/behaviour).
#include <gtest/gtest.h>

#include <cstdlib>

#include "calculator_fixture.h"
#include "core/field_exchange.h"
#include "core/text_forms.h"

namespace {

TEST(CalculatorDialog, EveryFieldIsADigitsOnlyTabStopEditAndOnlyTheDamagesAreReadOnly) {
  Calculator w;
  for (const FieldRow& row : FieldExchange) {
    const int id = row.controlId;
    driver::Window edit = w.Item(id);
    EXPECT_EQ(driver::ClassOf(edit), "Edit") << id;
    EXPECT_TRUE(driver::TakesOnlyDigits(edit)) << id;
    EXPECT_TRUE(driver::IsTabStop(edit)) << id;
    EXPECT_EQ(driver::IsReadOnly(edit), id == IDC_DAMAGE_MIN || id == IDC_DAMAGE_MAX) << id;
  }
}

TEST(CalculatorDialog, OpensCentredOnTheWorkArea) {
  Calculator w;
  const driver::ScreenRect frame = driver::FrameOf(w.Window());
  const driver::ScreenRect area = driver::WorkAreaOf(w.Window());
  ASSERT_GT(frame.right - frame.left, 0);
  // Centred to the pixel: the two margins differ by at most the odd pixel of the division.
  EXPECT_LE(std::abs((frame.left - area.left) - (area.right - frame.right)), 1)
      << "frame " << frame.left << ".." << frame.right << " in " << area.left << ".." << area.right;
  EXPECT_LE(std::abs((frame.top - area.top) - (area.bottom - frame.bottom)), 1)
      << "frame " << frame.top << ".." << frame.bottom << " in " << area.top << ".." << area.bottom;
}

TEST(CalculatorDialog, AFailedReadShowsItsMessageWithTheWarningIcon) {
  Calculator w;
  ASSERT_TRUE(w.Paste(IDC_PARAM, "junk"));
  driver::BoxWatcher watcher;
  w.Click(IDOK);
  ASSERT_EQ(watcher.Seen().size(), 1U);
  EXPECT_EQ(watcher.Seen().front().text, kUnsignedParseMessage);
  EXPECT_EQ(watcher.Seen().front().icon, driver::WarningIcon());
}

}  // namespace
