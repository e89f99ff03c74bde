// Runs every scenario of the table as a test of its own, over the driver of the backend the
// program is linked with.
#include <gtest/gtest.h>

#include <ostream>
#include <type_traits>

#include "driver.h"

namespace behaviour {

// A scenario in a test's report: its name and what it shows.
void PrintTo(const Scenario& scenario, std::ostream* out) {
  *out << scenario.name << " (" << scenario.what << ")";
}

namespace {

// Runs one step: an action on the driver, or a check of what it reports.
void RunStep(Driver& d, const Step& step) {
  std::visit(
      [&d](const auto& s) {
        using S = std::decay_t<decltype(s)>;
        if constexpr (std::is_same_v<S, Type>) {
          d.Focus(s.id);
          d.SelectAll(s.id);
          d.TypeChars("\b" + s.text);
        } else if constexpr (std::is_same_v<S, TypeChars>) {
          d.TypeChars(s.text);
        } else if constexpr (std::is_same_v<S, Paste>) {
          d.Paste(s.id, s.text);
        } else if constexpr (std::is_same_v<S, Click>) {
          d.Click(s.id);
        } else if constexpr (std::is_same_v<S, Focus>) {
          d.Focus(s.id);
        } else if constexpr (std::is_same_v<S, Press>) {
          d.Press(s.key);
        } else if constexpr (std::is_same_v<S, PressMnemonic>) {
          d.PressMnemonic(s.letter);
        } else if constexpr (std::is_same_v<S, SystemCommand>) {
          d.SystemCommand(s.command);
        } else if constexpr (std::is_same_v<S, ChooseMenuItem>) {
          d.ChooseMenuItem(s.command);
        } else if constexpr (std::is_same_v<S, Command>) {
          d.Command(s.id);
        } else if constexpr (std::is_same_v<S, CloseRequest>) {
          d.CloseRequest();
        } else if constexpr (std::is_same_v<S, ArmAnswer>) {
          d.Arm(s.answer);
        } else if constexpr (std::is_same_v<S, RunModally>) {
          d.RunModally();
        } else if constexpr (std::is_same_v<S, ExpectText>) {
          EXPECT_EQ(d.Text(s.id), s.text) << NameOf(s.id);
        } else if constexpr (std::is_same_v<S, ExpectFocus>) {
          EXPECT_EQ(d.Focused(), s.id) << NameOf(s.id);
        } else if constexpr (std::is_same_v<S, ExpectSelection>) {
          EXPECT_EQ(d.Selection(s.id), std::make_pair(s.start, s.end)) << NameOf(s.id);
        } else if constexpr (std::is_same_v<S, ExpectCaption>) {
          EXPECT_EQ(d.Caption(), s.text);
        } else if constexpr (std::is_same_v<S, ExpectProgramIcon>) {
          EXPECT_TRUE(d.ShowsProgramIcon());
        } else if constexpr (std::is_same_v<S, ExpectDefaultButton>) {
          EXPECT_EQ(d.DefaultButton(), s.id);
        } else if constexpr (std::is_same_v<S, ExpectMenuEnd>) {
          const std::vector<MenuItem> items = d.SystemMenu();
          ASSERT_GE(items.size(), 3U);
          EXPECT_TRUE(items[items.size() - 2].separator);
          EXPECT_FALSE(items.back().separator);
          EXPECT_EQ(items.back().text, s.text);
          EXPECT_EQ(items.back().command, s.command);
          for (std::size_t i = 0; i + 1 < items.size(); ++i) {
            EXPECT_TRUE(items[i].separator || items[i].command != s.command) << i;
          }
        } else if constexpr (std::is_same_v<S, ExpectNoBox>) {
          EXPECT_TRUE(d.Boxes().empty()) << d.Boxes().front().caption;
        } else if constexpr (std::is_same_v<S, ExpectBox>) {
          const std::vector<BoxSeen> boxes = d.Boxes();
          ASSERT_EQ(boxes.size(), 1U);
          const BoxSeen& box = boxes.front();
          EXPECT_EQ(box.caption, s.caption);
          if (!s.text.empty()) {
            EXPECT_EQ(box.text, s.text);
          }
          if (!s.defaultButton.empty()) {
            EXPECT_EQ(box.defaultButton, s.defaultButton);
          }
          EXPECT_EQ(box.ownedByCalculator, s.ownedByCalculator);
          if (s.ownedByCalculator) {
            EXPECT_TRUE(box.ownerTookNoInput);
            EXPECT_TRUE(box.centredOverOwner);
          }
          EXPECT_TRUE(box.gone);
        } else if constexpr (std::is_same_v<S, ExpectOpen>) {
          EXPECT_EQ(d.Result(), std::nullopt);
          EXPECT_TRUE(d.Shows());
          EXPECT_TRUE(d.TakesInput());
        } else if constexpr (std::is_same_v<S, ExpectEnded>) {
          EXPECT_EQ(d.Result(), std::optional<int>(s.result));
          EXPECT_FALSE(d.Shows());
        } else if constexpr (std::is_same_v<S, ExpectHelpCommands>) {
          EXPECT_EQ(d.HelpCommands(), s.count);
        }
      },
      step);
}

class BehaviourTest : public testing::TestWithParam<Scenario> {};

TEST_P(BehaviourTest, Runs) {
  const Scenario& scenario = GetParam();
  std::unique_ptr<Driver> driver = MakeDriver();
  for (std::size_t i = 0; i < scenario.steps.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i + 1));
    RunStep(*driver, scenario.steps[i]);
    if (testing::Test::HasFatalFailure()) {
      return;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Scenarios, BehaviourTest, testing::ValuesIn(Scenarios()),
                         [](const testing::TestParamInfo<Scenario>& param) {
                           return param.param.name;
                         });

}  // namespace

}  // namespace behaviour
