// Runs every scenario of the table as a test of its own, over the driver of the backend the
// program is linked with: each step as the actions and checks it comes to (primitives.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "driver.h"
#include "primitives.h"

namespace behaviour {

// A scenario in a test's report: its name and what it shows.
void PrintTo(const Scenario& scenario, std::ostream* out) {
  *out << scenario.name << " (" << scenario.what << ")";
}

namespace {

void Carry(Driver& d, const Action& a) {
  switch (a.act) {
    case Act::Focus:
      return d.Focus(a.control);
    case Act::SelectAll:
      return d.SelectAll(a.control);
    case Act::TypeChars:
      return d.TypeChars(a.text);
    case Act::Paste:
      return d.Paste(a.control, a.text);
    case Act::Click:
      return d.Click(a.control);
    case Act::Press:
      return d.Press(KeyNamed(a.text).value());
    case Act::PressMnemonic:
      return d.PressMnemonic(a.text.at(0));
    case Act::SystemCommand:
      return d.SystemCommand(static_cast<unsigned>(a.number));
    case Act::ChooseMenuItem:
      return d.ChooseMenuItem(static_cast<unsigned>(a.number));
    case Act::Command:
      return d.Command(static_cast<unsigned>(a.number));
    case Act::CloseRequest:
      return d.CloseRequest();
    case Act::Arm:
      return d.Arm(AnswerNamed(a.text).value());
    case Act::RunModally:
      return d.RunModally();
  }
}

Value Item(const MenuItem& item) {
  return Value::Members{{"separator", item.separator},
                        {"command", static_cast<long long>(item.command)},
                        {"text", item.text}};
}

Value Box(const BoxSeen& box) {
  return Value::Members{{"caption", box.caption},
                        {"text", box.text},
                        {"defaultButton", box.defaultButton},
                        {"ownedByCalculator", box.ownedByCalculator},
                        {"ownerTookNoInput", box.ownerTookNoInput},
                        {"centredOverOwner", box.centredOverOwner},
                        {"gone", box.gone}};
}

Value Read(Driver& d, const Check& c) {
  switch (c.reading) {
    case Reading::Text:
      return d.Text(c.control);
    case Reading::Focused:
      return d.Focused();
    case Reading::Selection: {
      const auto [start, end] = d.Selection(c.control);
      return Value::List{start, end};
    }
    case Reading::Caption:
      return d.Caption();
    case Reading::ProgramIcon:
      return d.ShowsProgramIcon();
    case Reading::DefaultButton:
      return d.DefaultButton();
    case Reading::MenuLength:
      return static_cast<long long>(d.SystemMenu().size());
    case Reading::MenuItemFromEnd: {
      const std::vector<MenuItem> items = d.SystemMenu();
      const auto back = static_cast<std::size_t>(c.number);
      return back >= 1 && back <= items.size() ? Item(items[items.size() - back]) : Value();
    }
    case Reading::MenuItemsWithCommand: {
      const std::vector<MenuItem> items = d.SystemMenu();
      return static_cast<long long>(std::count_if(items.begin(), items.end(), [&c](const auto& i) {
        return !i.separator && i.command == c.number;
      }));
    }
    case Reading::BoxCount:
      return static_cast<long long>(d.Boxes().size());
    case Reading::FirstBox: {
      const std::vector<BoxSeen> boxes = d.Boxes();
      return boxes.empty() ? Value() : Box(boxes.front());
    }
    case Reading::Result: {
      const std::optional<int> result = d.Result();
      return result ? Value(*result) : Value();
    }
    case Reading::Shows:
      return d.Shows();
    case Reading::TakesInput:
      return d.TakesInput();
    case Reading::HelpCommands:
      return d.HelpCommands();
  }
  return {};
}

// What a check read, for a failure's report.
std::string Described(const Check& c) {
  std::string what(NameOf(c.reading));
  if (c.control != 0) {
    what += " of " + NameOf(c.control);
  }
  if (c.number != 0) {
    what += " (" + std::to_string(c.number) + ")";
  }
  return what;
}

void RunStep(Driver& d, const Step& step) {
  for (const Primitive& primitive : Lower(step)) {
    if (const auto* action = std::get_if<Action>(&primitive)) {
      Carry(d, *action);
    } else {
      const auto& check = std::get<Check>(primitive);
      const Value actual = Read(d, check);
      EXPECT_TRUE(Holds(check, actual)) << Described(check) << ": " << Json(actual) << ", expected "
                                        << NameOf(check.compare) << " " << Json(check.expected);
    }
  }
}

class BehaviourTest : public testing::TestWithParam<Scenario> {};

TEST_P(BehaviourTest, Runs) {
  const Scenario& scenario = GetParam();
  std::unique_ptr<Driver> driver = MakeDriver();
  for (std::size_t i = 0; i < scenario.steps.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i + 1) + " (" + std::string(StepName(scenario.steps[i])) +
                 ")");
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
