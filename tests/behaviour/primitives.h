// What each step of the table comes to, stated once for every runner: actions on a driver, and
// readings of the driver each held against what it must give. runner.cpp carries them out over a
// Driver (driver.h); behaviour_scenarios --json writes them out for runners outside this build
// (tests/web), which carry out the same list and make no step of their own. How a driver acts or
// reads is left to the driver.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "scenarios.h"

namespace behaviour {

// What a reading gives and a check expects: nothing, a flag, a number, a text, a list or an
// object (its members in order).
struct Value {
  using List = std::vector<Value>;
  using Members = std::vector<std::pair<std::string, Value>>;

  // Made from a plain value where one is expected, as a JSON value is written.
  Value() = default;
  // NOLINTBEGIN(google-explicit-constructor)
  // cppcheck-suppress noExplicitConstructor
  Value(bool flag) : data(flag) {}
  // cppcheck-suppress noExplicitConstructor
  Value(int number) : data(static_cast<long long>(number)) {}
  // cppcheck-suppress noExplicitConstructor
  Value(long long number) : data(number) {}
  // cppcheck-suppress noExplicitConstructor
  Value(std::string text) : data(std::move(text)) {}
  // cppcheck-suppress noExplicitConstructor
  Value(const char* text) : data(std::string(text)) {}
  // cppcheck-suppress noExplicitConstructor
  Value(List list) : data(std::move(list)) {}
  // cppcheck-suppress noExplicitConstructor
  Value(Members members) : data(std::move(members)) {}
  // NOLINTEND(google-explicit-constructor)

  bool operator==(const Value&) const = default;

  std::variant<std::monostate, bool, long long, std::string, List, Members> data;
};

// The value as JSON.
std::string Json(const Value& value);
// A text as a JSON string, quoted.
std::string Quoted(std::string_view text);

// What a driver does. The member an action uses: `control` for focus, selectAll, paste, click;
// `text` for typeChars and paste (typed or pasted), press (the key's name), pressMnemonic (the
// letter) and arm (the answer's name); `number` for systemCommand, chooseMenuItem and command.
enum class Act {
  Focus,
  SelectAll,
  TypeChars,
  Paste,
  Click,
  Press,
  PressMnemonic,
  SystemCommand,
  ChooseMenuItem,
  Command,
  CloseRequest,
  Arm,
  RunModally,
};

// What a driver reports. The member a reading uses: `control` for text and selection (a list of
// start and end); `number` for menuItemFromEnd (1 the last item; an object of separator,
// command and text, nothing past the first) and menuItemsWithCommand (how many items that are
// not separators have that command). firstBox is the first box seen since the last arm, an
// object of caption, text, defaultButton, ownedByCalculator, ownerTookNoInput,
// centredOverOwner and gone; nothing when none was seen. result is the calculator's result, or
// nothing while it has not ended.
enum class Reading {
  Text,
  Focused,
  Selection,
  Caption,
  ProgramIcon,
  DefaultButton,
  MenuLength,
  MenuItemFromEnd,
  MenuItemsWithCommand,
  BoxCount,
  FirstBox,
  Result,
  Shows,
  TakesInput,
  HelpCommands,
};

// How a reading is held against the expected value: `is` equal, where an expected object names
// the members compared and leaves the others; `atLeast` a number no smaller.
enum class Compare { Is, AtLeast };

struct Action {
  Act act{};
  int control = 0;
  std::string text;
  long long number = 0;
  bool operator==(const Action&) const = default;
};

struct Check {
  Reading reading{};
  int control = 0;
  long long number = 0;
  Compare compare = Compare::Is;
  Value expected;
  bool operator==(const Check&) const = default;
};

using Primitive = std::variant<Action, Check>;

// The actions and checks a step comes to, in order.
std::vector<Primitive> Lower(const Step& step);

// The step's name, as the JSON names it ("type", "box", ...), and whether it is an action.
std::string_view StepName(const Step& step);
bool IsAction(const Step& step);

// The names of acts, readings and comparisons in the JSON.
std::string_view NameOf(Act act);
std::string_view NameOf(Reading reading);
std::string_view NameOf(Compare compare);
std::string_view NameOf(Key key);
std::string_view NameOf(Answer answer);

// What a name of the JSON stands for; nothing for a name it does not use.
std::optional<Act> ActNamed(std::string_view name);
std::optional<Reading> ReadingNamed(std::string_view name);
std::optional<Compare> CompareNamed(std::string_view name);
std::optional<Key> KeyNamed(std::string_view name);
std::optional<Answer> AnswerNamed(std::string_view name);

// Whether the reading holds against the check.
bool Holds(const Check& check, const Value& actual);

// The whole table as JSON: the fields, the tab order and every scenario, each step with the
// actions and checks it comes to (README.md).
std::string TableJson();

}  // namespace behaviour
