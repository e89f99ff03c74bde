// The calculator as a real Win32 dialog: its opening state, the tab order and edit styles, typing
// and pasting through the real edits, the worked commands, the parse-failure message boxes, and
// the ways the dialog ends, in its own modal loop too.
#include <gtest/gtest.h>

#include <cstdlib>

#include <vector>

#include "calculator_fixture.h"
#include "core/text_forms.h"
#include "dialog_expectations.h"
#include "test_app.h"

namespace {

using driver::Key;

TEST(CalculatorDialog, OpensWithZerosTheCaptionBothIconsAndFocusOnTheDefaultOk) {
  Calculator w;
  for (int id : kFields) {
    EXPECT_EQ(w.Text(id), "0") << id;
  }
  EXPECT_EQ(driver::TextOf(w.Window()), "Quelmire");
  const driver::Icon icon = driver::ProgramIcon(IDR_MAINFRAME);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(driver::WindowIcon(w.Window(), true), icon);
  EXPECT_EQ(driver::WindowIcon(w.Window(), false), icon);
  EXPECT_EQ(w.Focused(), w.Item(IDOK));
  EXPECT_EQ(driver::DefaultIdOf(w.Window()), IDOK);
  EXPECT_TRUE(driver::IsDefaultPushButton(w.Item(IDOK)));
  for (int id : {IDCANCEL, IDC_EVALUATE_DAMAGES, IDC_EVALUATE_PARAMETERS, IDC_HELP_BUTTON}) {
    EXPECT_FALSE(driver::IsDefaultPushButton(w.Item(id))) << id;
  }
}

TEST(CalculatorDialog, TabVisitsTheThirteenStopsInTemplateOrder) {
  Calculator w;
  std::vector<int> expected(kTabOrder.begin(), kTabOrder.end());
  expected.push_back(IDOK);
  std::vector<int> visited{driver::IdOf(w.Focused())};
  for (int i = 0; i < 13; ++i) {
    driver::PressKey(w.Focused(), Key::Tab);
    visited.push_back(driver::IdOf(w.Focused()));
  }
  EXPECT_EQ(visited, expected);
}

TEST(CalculatorDialog, EveryFieldIsADigitsOnlyTabStopEditAndOnlyTheDamagesAreReadOnly) {
  Calculator w;
  for (int id : kFields) {
    driver::Window edit = w.Item(id);
    EXPECT_EQ(driver::ClassOf(edit), "Edit") << id;
    EXPECT_TRUE(driver::TakesOnlyDigits(edit)) << id;
    EXPECT_TRUE(driver::IsTabStop(edit)) << id;
    EXPECT_EQ(driver::IsReadOnly(edit), id == IDC_DAMAGE_MIN || id == IDC_DAMAGE_MAX) << id;
  }
}

TEST(CalculatorDialog, TypedLettersSignsAndPointsAreRefused) {
  Calculator w;
  for (int id : {IDC_PARAM, IDC_MAX_VALUE, IDC_DURATION, IDC_DPS_MAX}) {
    w.Type(id, "1a-.2e+5,");
    EXPECT_EQ(w.Text(id), "125") << id;
  }
}

TEST(CalculatorDialog, TheDamagesTakeNoTypingButTabReachesThem) {
  Calculator w;
  w.TypeParameters("75", "256", "512");
  w.Click(IDC_EVALUATE_DAMAGES);
  driver::Focus(w.Item(IDC_DAMAGE_MIN));
  driver::PressKey(w.Focused(), Key::Tab);
  ASSERT_EQ(w.Focused(), w.Item(IDC_DAMAGE_MAX));
  driver::TypeChars(w.Item(IDC_DAMAGE_MAX), "99\b\b");
  EXPECT_EQ(w.Text(IDC_DAMAGE_MAX), "150");
}

TEST(CalculatorDialog, PastedHalfSecondReachesDurationAndEvaluateParametersReadsIt) {
  Calculator w;
  ASSERT_TRUE(w.Paste(IDC_DURATION, "0.5"));
  EXPECT_EQ(w.Text(IDC_DURATION), "0.5");
  w.Type(IDC_DPS_MIN, "3");
  w.Type(IDC_DPS_MAX, "3");
  driver::BoxWatcher watcher;
  w.Click(IDC_EVALUATE_PARAMETERS);
  EXPECT_TRUE(watcher.Seen().empty());
  EXPECT_EQ(w.Text(IDC_PARAM), "12");
  EXPECT_EQ(w.Text(IDC_MIN_VALUE), "21");
  EXPECT_EQ(w.Text(IDC_MAX_VALUE), "21");
  EXPECT_EQ(w.Text(IDC_DURATION), "0.5");
}

// The three parameters typed, then Evaluate Damages, then Evaluate Parameters on what it showed:
// every field after each command, in the order of kFields.
struct WorkedFlow {
  const char* param;
  const char* minValue;
  const char* maxValue;
  EightTexts afterDamages;
  EightTexts afterParameters;
};

const WorkedFlow kWorkedFlows[] = {
    {"75",
     "256",
     "512",
     {"75", "256", "512", "3", "25", "50", "75", "150"},
     {"75", "256", "512", "3", "25", "50", "75", "150"}},
    {"7",
     "256",
     "512",
     {"7", "256", "512", "0.28", "24", "49", "7", "14"},
     {"7", "219", "475", "0.28", "24", "49", "7", "14"}},
    // 0.12 seconds is held as 0.119999997, and 25 times that truncates to 2 ticks.
    {"3",
     "256",
     "256",
     {"3", "256", "256", "0.12", "25", "25", "3", "3"},
     {"2", "256", "256", "0.12", "25", "25", "3", "3"}},
};

TEST(CalculatorDialog, TheWorkedFlowsThroughTheEvaluateButtons) {
  for (const WorkedFlow& flow : kWorkedFlows) {
    SCOPED_TRACE(flow.param);
    Calculator w;
    driver::BoxWatcher watcher;
    w.TypeParameters(flow.param, flow.minValue, flow.maxValue);
    w.Click(IDC_EVALUATE_DAMAGES);
    EXPECT_EQ(w.Texts(), flow.afterDamages);
    w.Click(IDC_EVALUATE_PARAMETERS);
    EXPECT_EQ(w.Texts(), flow.afterParameters);
    EXPECT_TRUE(watcher.Seen().empty());
    EXPECT_FALSE(w.Dialog().Result().has_value());
  }
}

// Checks the one message box a failed read showed: the program's name as its caption, the
// message for the kind of number, and the warning icon.
void ExpectParseMessage(const driver::BoxWatcher& watcher, std::string_view message,
                        driver::Window calculator) {
  ASSERT_EQ(watcher.Seen().size(), 1U);
  const driver::BoxSeen& box = watcher.Seen().front();
  EXPECT_EQ(box.caption, "Quelmire");
  EXPECT_EQ(box.text, message);
  EXPECT_EQ(box.icon, driver::WarningIcon());
  EXPECT_EQ(box.owner, calculator);
  EXPECT_FALSE(box.ownerEnabled);
  EXPECT_LE(std::abs(box.offsetFromOwnerCentreX), 1);  // centred over the calculator
  EXPECT_LE(std::abs(box.offsetFromOwnerCentreY), 1);
}

// Duration fails at row 3 of the exchange: the number message, the focus on Duration, and the new
// Param (row 8) never read, so it is rewritten with the previous value.
TEST(CalculatorDialog, AnEmptiedDurationShowsTheNumberMessageAndKeepsThePreviousParam) {
  Calculator w;
  w.TypeParameters("75", "256", "512");
  w.Click(IDC_EVALUATE_DAMAGES);
  w.Type(IDC_DURATION, "");
  w.Type(IDC_PARAM, "125");
  driver::BoxWatcher watcher;
  w.Click(IDC_EVALUATE_DAMAGES);
  ExpectParseMessage(watcher, kDurationParseMessage, w.Window());
  EXPECT_EQ(w.Focused(), w.Item(IDC_DURATION));
  EXPECT_EQ(w.Texts(), (EightTexts{"75", "256", "512", "3", "25", "50", "75", "150"}));
  // The rewrite that ends the command keeps the failing field wholly selected, so that what is
  // typed next replaces its text.
  EXPECT_EQ(driver::SelectionOf(w.Item(IDC_DURATION)), (driver::Selection{0, 1}));
  driver::TypeChars(w.Item(IDC_DURATION), "4");
  EXPECT_EQ(w.Text(IDC_DURATION), "4");
}

// Param is the last row: everything else is read and used, then Param gets its new value.
TEST(CalculatorDialog, AnEmptiedParamShowsTheIntegerMessageAndStillEvaluates) {
  Calculator w;
  w.Type(IDC_DURATION, "3");
  w.Type(IDC_DPS_MIN, "25");
  w.Type(IDC_DPS_MAX, "50");
  w.Type(IDC_PARAM, "");
  driver::BoxWatcher watcher;
  w.Click(IDC_EVALUATE_PARAMETERS);
  ExpectParseMessage(watcher, kUnsignedParseMessage, w.Window());
  EXPECT_EQ(w.Focused(), w.Item(IDC_PARAM));
  EXPECT_EQ(w.Texts(), (EightTexts{"75", "256", "512", "3", "25", "50", "0", "0"}));
}

// OK reads every field first. A field that does not read keeps the dialog open, with that field
// focused and its whole text selected, and the fields after it untouched.
TEST(CalculatorDialog, OkRefusesAFieldThatDoesNotReadAndClosesOnceAllDo) {
  Calculator w;
  ASSERT_TRUE(w.Paste(IDC_MIN_VALUE, "-7"));
  ASSERT_TRUE(w.Paste(IDC_DURATION, "0.5.5"));
  ASSERT_TRUE(w.Paste(IDC_PARAM, "junk"));
  struct Refusal {
    int field;
    std::string_view message;
    const char* fix;
  };
  // In exchange order: Duration (row 3), Min. Value (row 7), Param (row 8).
  const Refusal refusals[] = {{IDC_DURATION, kDurationParseMessage, "2"},
                              {IDC_MIN_VALUE, kUnsignedParseMessage, "7"},
                              {IDC_PARAM, kUnsignedParseMessage, "8"}};
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.field);
    const std::string text = w.Text(refusal.field);
    {
      driver::BoxWatcher watcher;
      w.Click(IDOK);
      ExpectParseMessage(watcher, refusal.message, w.Window());
    }
    EXPECT_FALSE(w.Dialog().Result().has_value());
    EXPECT_TRUE(driver::IsVisible(w.Window()));
    EXPECT_EQ(w.Focused(), w.Item(refusal.field));
    EXPECT_EQ(driver::SelectionOf(w.Item(refusal.field)),
              (driver::Selection{0, static_cast<int>(text.size())}));
    EXPECT_EQ(w.Text(refusal.field), text);
    EXPECT_EQ(w.Text(IDC_PARAM), "junk");  // OK writes nothing back
    w.Type(refusal.field, refusal.fix);
  }
  driver::BoxWatcher none;
  w.Click(IDOK);
  EXPECT_TRUE(none.Seen().empty());
  EXPECT_EQ(w.Dialog().Result(), std::optional<int>(IDOK));
  EXPECT_FALSE(driver::IsVisible(w.Window()));
}

// Digits of other scripts do not read as numbers: they are refused with the message and stay in
// the field exactly as pasted, rather than narrowed to ASCII digits on the way.
TEST(CalculatorDialog, PastedNonAsciiDigitsAreRefusedAndKeptUnchanged) {
  struct Case {
    int field;
    const char* text;
    std::string_view message;
  };
  const Case cases[] = {
      {IDC_PARAM, "\uFF11\uFF12", kUnsignedParseMessage},      // fullwidth 12
      {IDC_DPS_MIN, "\u0661\u0662", kUnsignedParseMessage},    // Arabic-Indic 12
      {IDC_DURATION, "\u00BD", kDurationParseMessage},         // one half
      {IDC_MAX_VALUE, "\u00B2\u2075", kUnsignedParseMessage},  // superscript 25
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Calculator w;
    ASSERT_TRUE(w.Paste(c.field, c.text));
    ASSERT_EQ(w.Text(c.field), c.text);
    driver::BoxWatcher watcher;
    w.Click(IDOK);
    ExpectParseMessage(watcher, c.message, w.Window());
    EXPECT_FALSE(w.Dialog().Result().has_value());
    EXPECT_EQ(w.Focused(), w.Item(c.field));
    EXPECT_EQ(w.Text(c.field), c.text);
  }
}

TEST(CalculatorDialog, EnterInParamPressesOkWhenEveryFieldReads) {
  Calculator w;
  w.Type(IDC_PARAM, "5");
  ASSERT_EQ(w.Focused(), w.Item(IDC_PARAM));
  driver::PressKey(w.Focused(), Key::Return);
  EXPECT_EQ(w.Dialog().Result(), std::optional<int>(IDOK));
}

TEST(CalculatorDialog, EnterOnAFocusedEvaluateButtonPressesThatButtonNotOk) {
  Calculator w;
  w.TypeParameters("75", "256", "512");
  driver::Focus(w.Item(IDC_EVALUATE_DAMAGES));
  driver::PressKey(w.Focused(), Key::Return);
  EXPECT_FALSE(w.Dialog().Result().has_value());
  EXPECT_EQ(w.Text(IDC_DAMAGE_MAX), "150");
}

// F1 is the standard help command: no window handles it, so it goes on to the application, whose
// handler has no help file; nothing shows and nothing changes.
TEST(CalculatorDialog, TheHelpKeyReachesTheApplicationAndShowsNothing) {
  Calculator w;
  w.Type(IDC_PARAM, "42");
  driver::BoxWatcher watcher;
  const int before = TheTestApp().helpCommands;
  driver::PressKeyThroughInput(Key::F1);
  EXPECT_EQ(TheTestApp().helpCommands, before + 1);
  EXPECT_TRUE(watcher.Seen().empty());
  EXPECT_FALSE(w.Dialog().Result().has_value());
  EXPECT_EQ(w.Text(IDC_PARAM), "42");
}

// Esc, Cancel and the close command end with Cancel without reading the fields, so a text that
// would not read shows no message.
TEST(CalculatorDialog, EscCancelAndTheCloseCommandEndWithCancelWithoutReading) {
  enum class Way { Escape, CancelButton, CloseMessage, CloseCommand };
  for (Way way : {Way::Escape, Way::CancelButton, Way::CloseMessage, Way::CloseCommand}) {
    SCOPED_TRACE(static_cast<int>(way));
    Calculator w;
    ASSERT_TRUE(w.Paste(IDC_PARAM, "junk"));
    driver::BoxWatcher watcher;
    switch (way) {
      case Way::Escape:
        driver::PressKey(w.Focused(), Key::Escape);
        break;
      case Way::CancelButton:
        w.Click(IDCANCEL);
        break;
      case Way::CloseMessage:
        driver::Send(w.Window(), WM_CLOSE, 0, 0);
        break;
      case Way::CloseCommand:
        driver::SendSystemCommand(w.Window(), SC_CLOSE);
        break;
    }
    EXPECT_TRUE(watcher.Seen().empty());
    EXPECT_EQ(w.Dialog().Result(), std::optional<int>(IDCANCEL));
  }
}

// The dialog's own modal run: Esc, arriving through its loop's dialog manager, ends it with
// Cancel, and the window is gone afterwards.
TEST(CalculatorDialog, TheModalRunEndsWithTheResultOfEsc) {
  CQuelmireDlg dialog;
  AfxGetApp()->m_pMainWnd = &dialog;
  driver::BoxWatcher watcher(driver::Closing::Escape);
  EXPECT_EQ(dialog.DoModal(), static_cast<INT_PTR>(IDCANCEL));
  AfxGetApp()->m_pMainWnd = nullptr;
  ASSERT_EQ(watcher.Seen().size(), 1U);
  EXPECT_EQ(watcher.Seen().front().caption, "Quelmire");
  EXPECT_FALSE(driver::Exists(watcher.Seen().front().box));
  EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
}

}  // namespace
