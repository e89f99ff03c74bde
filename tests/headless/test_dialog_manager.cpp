// The class library's dialog manager on a small dialog of its own, beside the calculator's
// scenarios: the rules the calculator's template does not reach (Shift+Tab, a template with no
// marked default, a plain and a read-only edit, a label's mnemonic, the keys that open the system
// menu), the one reading of & marks,
// and dialog units fitted to a measured font.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "headless_input.h"
#include "platform/backends/headless/headless.h"
#include "platform/dialog_manager.h"
#include "platform/framework.h"
#include "res/mnemonic.h"

namespace {

CWinApp testApp;

constexpr int kDialogId = 500;
constexpr int kPlain = 10, kNumber = 11, kReadOnly = 12, kLabel = 13, kApply = 14, kGone = 15;

constexpr res::ControlTemplate kControls[] = {
    {kLabel, res::ControlKind::StaticText, "&Name", {0, 0, 40, 8}, 0, 0, ""},
    {kPlain, res::ControlKind::Edit, "", {0, 10, 40, 12}, res::kTabStop, 0, ""},
    {kGone, res::ControlKind::Edit, "", {0, 24, 40, 12}, 0, 0, ""},  // no tab stop: Tab passes it
                                                                     // by
    {kNumber, res::ControlKind::Edit, "", {0, 38, 40, 12}, res::kTabStop | res::kNumber, 0, ""},
    {kReadOnly, res::ControlKind::Edit, "", {0, 52, 40, 12}, res::kTabStop | res::kReadOnly, 0, ""},
    {IDOK, res::ControlKind::PushButton, "OK", {50, 0, 40, 14}, res::kTabStop, 0, ""},
    {kApply, res::ControlKind::PushButton, "&Apply", {50, 16, 40, 14}, res::kTabStop, 0, ""},
    {IDCANCEL, res::ControlKind::PushButton, "Cancel", {50, 32, 40, 14}, res::kTabStop, 0, ""},
};
constexpr res::DialogTemplate kDialogs[] = {{kDialogId,
                                             res::kEnglishUnitedStates,
                                             "Form",
                                             {0, 0, 100, 70},
                                             {"MS Sans Serif", 8},
                                             res::kCaption | res::kSystemMenu,
                                             0,
                                             kControls,
                                             res::TemplateForm::Classic}};
const res::ResourceModule kModule{kDialogs, {}, {}, nullptr};

// A dialog of the module above that counts its Apply commands.
class FormDialog final : public CDialog {
 public:
  FormDialog() : CDialog(kDialogId) {}
  int applied = 0;
  const MessageMap* GetMessageMap() const override { return &messageMap; }
  static const MessageMap messageMap;
  void OnApply() { ++applied; }
};
const MessageMapEntry kFormEntries[] = {
    OnCommand(BN_CLICKED, kApply, Bind<&FormDialog::OnApply>),
};
const MessageMap FormDialog::messageMap{&CDialog::messageMap, kFormEntries};

class DialogManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    AfxSetResourceHandle(&kModule);
    m_dialog.Create();
  }
  void TearDown() override { AfxSetResourceHandle(nullptr); }

  WindowObject* Item(int id) { return m_dialog.GetSafeHwnd()->Control(id); }
  int Focused() {
    const WindowObject* focus = m_dialog.GetSafeHwnd()->focus;
    return focus != nullptr ? focus->id : 0;
  }
  int Default() {
    int found = 0;
    for (const auto& control : m_dialog.GetSafeHwnd()->controls) {
      if (control->isDefault) {
        EXPECT_EQ(found, 0) << "two buttons drawn as the default";
        found = control->id;
      }
    }
    return found;
  }

  FormDialog m_dialog;
};

TEST_F(DialogManagerTest, TabAndShiftTabVisitTheTabStopsInTemplateOrderBothWays) {
  EXPECT_EQ(Focused(), kPlain);  // the first tab stop, not the label before it
  const int forwards[] = {kNumber, kReadOnly, IDOK, kApply, IDCANCEL, kPlain, kNumber};
  for (const int id : forwards) {
    headless::PressKey(seam::key::kTab);
    EXPECT_EQ(Focused(), id);
  }
  const int backwards[] = {kPlain, IDCANCEL, kApply, IDOK, kReadOnly, kNumber, kPlain};
  for (const int id : backwards) {
    headless::PressKey(seam::key::kTab, seam::kShiftHeld);
    EXPECT_EQ(Focused(), id);
  }
  // Tab held with Ctrl or Alt is not the dialog manager's.
  headless::PressKey(seam::key::kTab, seam::kControlHeld);
  headless::PressKey(seam::key::kTab, seam::kAltHeld);
  EXPECT_EQ(Focused(), kPlain);
}

TEST_F(DialogManagerTest, TheDefaultIsOkWhereNoneIsMarkedAndFollowsAFocusedButton) {
  EXPECT_EQ(Default(), IDOK);
  headless::Focus(Item(kApply));
  EXPECT_EQ(Default(), kApply);
  headless::PressKey(seam::key::kEnter);
  EXPECT_EQ(m_dialog.applied, 1);
  EXPECT_FALSE(m_dialog.Result().has_value());
  headless::Focus(Item(kNumber));
  EXPECT_EQ(Default(), IDOK);
  headless::PressKey(seam::key::kEnter);
  EXPECT_EQ(m_dialog.Result(), IDOK);
}

TEST_F(DialogManagerTest, TypedCharactersAreJudgedByTheFocusedEditsStyle) {
  struct Case {
    int edit;
    std::string_view typed;
    std::string_view kept;
  };
  const Case cases[] = {
      {kPlain, "a1-\xC3\xA9", "a1-\xC3\xA9"},   // a plain edit takes every character
      {kNumber, "a1-2\xC3\xA9\xD9\xA3", "12"},  // ASCII digits only, not other scripts' digits
      {kReadOnly, "12", ""},
  };
  for (const Case& c : cases) {
    headless::Focus(Item(c.edit));
    headless::TypeText(c.typed);
    EXPECT_EQ(Item(c.edit)->text, c.kept) << c.edit;
  }
}

TEST_F(DialogManagerTest, MnemonicsPressTheirButtonAndALabelsLetterDoesNothing) {
  headless::PressMnemonic('A');
  EXPECT_EQ(m_dialog.applied, 1);
  EXPECT_EQ(Focused(), kApply);
  headless::PressMnemonic('n');  // the label's: nothing to press
  headless::PressMnemonic('q');  // nobody's
  EXPECT_EQ(Focused(), kApply);
  EXPECT_EQ(m_dialog.applied, 1);
  // A letter without Alt is typing, not a mnemonic.
  headless::PressKey('A');
  EXPECT_EQ(m_dialog.applied, 1);
}

TEST_F(DialogManagerTest, TheSystemMenuBeginsWithCloseWhichCloses) {
  const MenuObject* menu = m_dialog.GetSafeHwnd()->systemMenu.get();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->items.size(), 1U);
  EXPECT_EQ(menu->items[0].id, SC_CLOSE);
  EXPECT_EQ(menu->items[0].text, "&Close\tAlt+F4");
  headless::ChooseMenuItem(m_dialog.GetSafeHwnd(), SC_CLOSE);
  EXPECT_EQ(m_dialog.Result(), IDCANCEL);
}

// Alt+Space opens the system menu wherever the focus is; the context-menu keys (Menu, Shift+F10)
// open it outside an edit and leave it to an edit, which has a menu of its own. The keys are taken
// only where the menu opens.
TEST_F(DialogManagerTest, TheSystemMenuKeysOpenItOutsideAnEditAndAltSpaceEverywhere) {
  struct Case {
    const char* name;
    unsigned key;
    std::intptr_t modifiers;
    int focus;
    bool opens;
  };
  constexpr std::intptr_t kAlt = seam::kAltHeld, kShift = seam::kShiftHeld;
  const Case cases[] = {
      {"Alt+Space on a button", seam::key::kSpace, kAlt, IDOK, true},
      {"Alt+Space in an edit", seam::key::kSpace, kAlt, kPlain, true},
      {"Menu on a button", seam::key::kMenu, 0, kApply, true},
      {"Menu in an edit", seam::key::kMenu, 0, kNumber, false},
      {"Shift+F10 on a button", seam::key::kF10, kShift, IDCANCEL, true},
      {"Shift+F10 in an edit", seam::key::kF10, kShift, kPlain, false},
      {"Shift+F10 in a read-only edit", seam::key::kF10, kShift, kReadOnly, false},
      {"Space alone", seam::key::kSpace, 0, IDOK, false},
      {"Ctrl+Alt+Space", seam::key::kSpace, kAlt | seam::kControlHeld, IDOK, false},
      {"F10 alone", seam::key::kF10, 0, IDOK, false},
      {"Alt+Shift+F10", seam::key::kF10, kAlt | kShift, IDOK, false},
  };
  MenuObject* menu = m_dialog.GetSafeHwnd()->systemMenu.get();
  ASSERT_NE(menu, nullptr);
  for (const Case& c : cases) {
    headless::Focus(Item(c.focus));
    menu->openedByKey = 0;
    const auto taken =
        m_dialog.GetSafeHwnd()->sink->Deliver(seam::message::kKeyDown, c.key, c.modifiers);
    EXPECT_EQ(menu->openedByKey, c.opens ? 1 : 0) << c.name;
    EXPECT_EQ(taken != 0, c.opens) << c.name;
    EXPECT_EQ(Focused(), c.focus) << c.name;
  }
  EXPECT_FALSE(m_dialog.Result().has_value());
}

TEST(MnemonicMarks, AreReadOnceForShowingMeasuringAndMatching) {
  struct Case {
    std::string_view text;
    bool noPrefix;
    std::string_view shown;
    std::optional<std::size_t> at;
    std::optional<char> letter;
  };
  const Case cases[] = {
      {"&OK", false, "OK", 0, 'o'},
      {"E&valuate", false, "Evaluate", 1, 'v'},
      {"a&&b", false, "a&b", std::nullopt, std::nullopt},
      {"a&&b&c", false, "a&bc", 3, 'c'},  // && is no mark, whatever follows it
      {"&a&b", false, "ab", 0, 'a'},      // the first mark counts
      {"end&", false, "end&", std::nullopt, std::nullopt},
      {"&Close\tAlt+F4", false, "Close\tAlt+F4", 0, 'c'},
      {"&\xC3\x89t\xC3\xA9", false, "\xC3\x89t\xC3\xA9", 0, std::nullopt},  // no ASCII letter
      {"R&&D &x", true, "R&&D &x", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    const res::MarkedText read = res::ReadMarks(c.text, c.noPrefix);
    EXPECT_EQ(read.shown, c.shown) << c.text;
    EXPECT_EQ(read.mnemonicAt, c.at) << c.text;
    EXPECT_EQ(read.mnemonic, c.letter) << c.text;
  }
}

// A font whose every character is `charWidth` logical pixels wide, at a device pixel ratio.
class FixedFont final : public seam::TextMeasure {
 public:
  FixedFont(int charWidth, double ratio) : m_width(charWidth), m_ratio(ratio) {}
  double AlphabetWidth() const override { return 52.0 * m_width * m_ratio; }
  double Height() const override { return 13.0; }
  double PixelRatio() const override { return m_ratio; }
  int Width(std::string_view line) const override {
    return static_cast<int>(line.size()) * m_width;
  }
  int AverageCharWidth() const override { return 5; }

 private:
  int m_width;
  double m_ratio;
};

TEST(FitBaseUnits, WidenTheUnitUntilEveryTextFitsItsControl) {
  struct Case {
    res::ControlKind kind;
    std::string_view text;
    int cx;
    double ratio;
    double baseX;  // logical pixels
  };
  using K = res::ControlKind;
  const Case cases[] = {
      {K::PushButton, "AB", 40, 1.0, 6},               // 12 + 10 fits 60 pixels: the font's own
      {K::PushButton, "ABCDEFGHIJ", 40, 1.0, 7},       // 60 + 10 needs 70: 10 pixels a unit
      {K::PushButton, "ABCDEFGHIJ", 44, 1.0, 7},       // 70 in 44 units: whole pixels
      {K::PushButton, "ABCDEFGHIJ", 44, 2.0, 6.5},     // 70 fits at 6.5, which whole pixels miss
      {K::StaticText, "ABCDEFGHIJKL", 16, 1.0, 18},    // no frame: 72 in 4b
      {K::StaticText, "AB\nABCDEFGHIJ", 10, 1.0, 24},  // the widest line
      {K::StaticText, "&&&&", 2, 1.0, 23},             // "&&" shows: 12 in 0.5b
      {K::GroupBox, "AB", 10, 1.0, 13},                // 12 + 20 in 2.5b
      {K::Edit, "ABCDEFGHIJKLMNOP", 1, 1.0, 6},        // an edit's text does not count
  };
  for (const Case& c : cases) {
    const res::ControlTemplate controls[] = {{1, c.kind, c.text, {0, 0, c.cx, 10}, 0, 0, ""}};
    const res::DialogTemplate dialog{1, 0, "",       {0, 0, 100, 100},          {"", 8},
                                     0, 0, controls, res::TemplateForm::Classic};
    const seam::BaseUnits units = FitBaseUnits(dialog, FixedFont(6, c.ratio));
    EXPECT_DOUBLE_EQ(units.x, c.baseX) << c.text << " at " << c.ratio;
    EXPECT_DOUBLE_EQ(units.y, 13.0);
  }
}

}  // namespace
