#include "primitives.h"

#include <algorithm>
#include <cstdio>
#include <type_traits>

namespace behaviour {

namespace {

template <typename E, std::size_t N>
std::string_view Named(const std::pair<E, std::string_view> (&names)[N], E value) {
  for (const auto& [e, name] : names) {
    if (e == value) {
      return name;
    }
  }
  return {};
}

template <typename E, std::size_t N>
std::optional<E> ValueNamed(const std::pair<E, std::string_view> (&names)[N],
                            std::string_view name) {
  for (const auto& [e, n] : names) {
    if (n == name) {
      return e;
    }
  }
  return std::nullopt;
}

constexpr std::pair<Act, std::string_view> kActs[] = {
    {Act::Focus, "focus"},
    {Act::SelectAll, "selectAll"},
    {Act::TypeChars, "typeChars"},
    {Act::Paste, "paste"},
    {Act::Click, "click"},
    {Act::Press, "press"},
    {Act::PressMnemonic, "pressMnemonic"},
    {Act::SystemCommand, "systemCommand"},
    {Act::ChooseMenuItem, "chooseMenuItem"},
    {Act::Command, "command"},
    {Act::CloseRequest, "closeRequest"},
    {Act::Arm, "arm"},
    {Act::RunModally, "runModally"},
};

constexpr std::pair<Reading, std::string_view> kReadings[] = {
    {Reading::Text, "text"},
    {Reading::Focused, "focused"},
    {Reading::Selection, "selection"},
    {Reading::Caption, "caption"},
    {Reading::ProgramIcon, "programIcon"},
    {Reading::DefaultButton, "defaultButton"},
    {Reading::MenuLength, "menuLength"},
    {Reading::MenuItemFromEnd, "menuItemFromEnd"},
    {Reading::MenuItemsWithCommand, "menuItemsWithCommand"},
    {Reading::BoxCount, "boxCount"},
    {Reading::FirstBox, "firstBox"},
    {Reading::Result, "result"},
    {Reading::Shows, "shows"},
    {Reading::TakesInput, "takesInput"},
    {Reading::HelpCommands, "helpCommands"},
};

constexpr std::pair<Compare, std::string_view> kCompares[] = {
    {Compare::Is, "is"},
    {Compare::AtLeast, "atLeast"},
};

constexpr std::pair<Key, std::string_view> kKeys[] = {
    {Key::Tab, "Tab"}, {Key::Enter, "Enter"}, {Key::Escape, "Escape"}, {Key::F1, "F1"}};

constexpr std::pair<Answer, std::string_view> kAnswers[] = {
    {Answer::Enter, "Enter"}, {Answer::Escape, "Escape"}, {Answer::CloseCommand, "CloseCommand"}};

// The steps' names, in the order of Step's alternatives.
constexpr std::string_view kStepNames[] = {
    "type",         "typeChars",     "paste",         "click",          "focus",
    "press",        "pressMnemonic", "systemCommand", "chooseMenuItem", "command",
    "closeRequest", "arm",           "runModally",    "text",           "focus",
    "selection",    "caption",       "programIcon",   "defaultButton",  "menuEnd",
    "noBox",        "box",           "open",          "ended",          "helpCommands",
};
static_assert(std::size(kStepNames) == std::variant_size_v<Step>);
// The alternatives up to here are actions, the rest checks.
constexpr std::size_t kActionSteps = 13;
static_assert(std::is_same_v<std::variant_alternative_t<kActionSteps - 1, Step>, RunModally>);

Action Do(Act act, int control = 0, std::string text = {}, long long number = 0) {
  return {act, control, std::move(text), number};
}

Check Expect(Reading reading, Value expected, int control = 0, long long number = 0) {
  return {reading, control, number, Compare::Is, std::move(expected)};
}

}  // namespace

std::vector<Primitive> Lower(const Step& step) {
  return std::visit(
      [](const auto& s) -> std::vector<Primitive> {
        using S = std::decay_t<decltype(s)>;
        if constexpr (std::is_same_v<S, Type>) {
          return {Do(Act::Focus, s.id), Do(Act::SelectAll, s.id),
                  Do(Act::TypeChars, 0, "\b" + s.text)};
        } else if constexpr (std::is_same_v<S, TypeChars>) {
          return {Do(Act::TypeChars, 0, s.text)};
        } else if constexpr (std::is_same_v<S, Paste>) {
          return {Do(Act::Paste, s.id, s.text)};
        } else if constexpr (std::is_same_v<S, Click>) {
          return {Do(Act::Click, s.id)};
        } else if constexpr (std::is_same_v<S, Focus>) {
          return {Do(Act::Focus, s.id)};
        } else if constexpr (std::is_same_v<S, Press>) {
          return {Do(Act::Press, 0, std::string(NameOf(s.key)))};
        } else if constexpr (std::is_same_v<S, PressMnemonic>) {
          return {Do(Act::PressMnemonic, 0, std::string(1, s.letter))};
        } else if constexpr (std::is_same_v<S, SystemCommand>) {
          return {Do(Act::SystemCommand, 0, {}, s.command)};
        } else if constexpr (std::is_same_v<S, ChooseMenuItem>) {
          return {Do(Act::ChooseMenuItem, 0, {}, s.command)};
        } else if constexpr (std::is_same_v<S, Command>) {
          return {Do(Act::Command, 0, {}, s.id)};
        } else if constexpr (std::is_same_v<S, CloseRequest>) {
          return {Do(Act::CloseRequest)};
        } else if constexpr (std::is_same_v<S, ArmAnswer>) {
          return {Do(Act::Arm, 0, std::string(NameOf(s.answer)))};
        } else if constexpr (std::is_same_v<S, RunModally>) {
          return {Do(Act::RunModally)};
        } else if constexpr (std::is_same_v<S, ExpectText>) {
          return {Expect(Reading::Text, s.text, s.id)};
        } else if constexpr (std::is_same_v<S, ExpectFocus>) {
          return {Expect(Reading::Focused, s.id)};
        } else if constexpr (std::is_same_v<S, ExpectSelection>) {
          return {Expect(Reading::Selection, Value::List{s.start, s.end}, s.id)};
        } else if constexpr (std::is_same_v<S, ExpectCaption>) {
          return {Expect(Reading::Caption, s.text)};
        } else if constexpr (std::is_same_v<S, ExpectProgramIcon>) {
          return {Expect(Reading::ProgramIcon, true)};
        } else if constexpr (std::is_same_v<S, ExpectDefaultButton>) {
          return {Expect(Reading::DefaultButton, s.id)};
        } else if constexpr (std::is_same_v<S, ExpectMenuEnd>) {
          Check length = Expect(Reading::MenuLength, 3);
          length.compare = Compare::AtLeast;
          const long long command = s.command;
          return {
              length, Expect(Reading::MenuItemFromEnd, Value::Members{{"separator", true}}, 0, 2),
              Expect(Reading::MenuItemFromEnd,
                     Value::Members{{"separator", false}, {"command", command}, {"text", s.text}},
                     0, 1),
              Expect(Reading::MenuItemsWithCommand, 1, 0, command)};
        } else if constexpr (std::is_same_v<S, ExpectNoBox>) {
          return {Expect(Reading::BoxCount, 0)};
        } else if constexpr (std::is_same_v<S, ExpectBox>) {
          Value::Members box{{"caption", s.caption}};
          if (!s.text.empty()) {
            box.emplace_back("text", s.text);
          }
          if (!s.defaultButton.empty()) {
            box.emplace_back("defaultButton", s.defaultButton);
          }
          box.emplace_back("ownedByCalculator", s.ownedByCalculator);
          if (s.ownedByCalculator) {
            box.emplace_back("ownerTookNoInput", true);
            box.emplace_back("centredOverOwner", true);
          }
          box.emplace_back("gone", true);
          return {Expect(Reading::BoxCount, 1), Expect(Reading::FirstBox, std::move(box))};
        } else if constexpr (std::is_same_v<S, ExpectOpen>) {
          return {Expect(Reading::Result, Value()), Expect(Reading::Shows, true),
                  Expect(Reading::TakesInput, true)};
        } else if constexpr (std::is_same_v<S, ExpectEnded>) {
          return {Expect(Reading::Result, s.result), Expect(Reading::Shows, false)};
        } else if constexpr (std::is_same_v<S, ExpectHelpCommands>) {
          return {Expect(Reading::HelpCommands, s.count)};
        }
      },
      step);
}

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\b':
        out += "\\b";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
          out += escaped;
        } else {
          out += c;  // UTF-8 passes as it is
        }
    }
  }
  return out + "\"";
}

std::string Json(const Value& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::monostate>) {
          return "null";
        } else if constexpr (std::is_same_v<V, bool>) {
          return v ? "true" : "false";
        } else if constexpr (std::is_same_v<V, long long>) {
          return std::to_string(v);
        } else if constexpr (std::is_same_v<V, std::string>) {
          return Quoted(v);
        } else if constexpr (std::is_same_v<V, Value::List>) {
          std::string out = "[";
          for (const Value& item : v) {
            out += (out.size() > 1 ? ", " : "") + Json(item);
          }
          return out + "]";
        } else {
          std::string out = "{";
          for (const auto& [key, item] : v) {
            out += (out.size() > 1 ? ", " : "") + Quoted(key) + ": " + Json(item);
          }
          return out + "}";
        }
      },
      value.data);
}

std::string_view StepName(const Step& step) {
  return kStepNames[step.index()];
}

bool IsAction(const Step& step) {
  return step.index() < kActionSteps;
}

std::string_view NameOf(Act act) {
  return Named(kActs, act);
}
std::string_view NameOf(Reading reading) {
  return Named(kReadings, reading);
}
std::string_view NameOf(Compare compare) {
  return Named(kCompares, compare);
}
std::string_view NameOf(Key key) {
  return Named(kKeys, key);
}
std::string_view NameOf(Answer answer) {
  return Named(kAnswers, answer);
}

std::optional<Act> ActNamed(std::string_view name) {
  return ValueNamed(kActs, name);
}
std::optional<Reading> ReadingNamed(std::string_view name) {
  return ValueNamed(kReadings, name);
}
std::optional<Compare> CompareNamed(std::string_view name) {
  return ValueNamed(kCompares, name);
}
std::optional<Key> KeyNamed(std::string_view name) {
  return ValueNamed(kKeys, name);
}
std::optional<Answer> AnswerNamed(std::string_view name) {
  return ValueNamed(kAnswers, name);
}

bool Holds(const Check& check, const Value& actual) {
  if (check.compare == Compare::AtLeast) {
    const auto* number = std::get_if<long long>(&actual.data);
    const auto* least = std::get_if<long long>(&check.expected.data);
    return number != nullptr && least != nullptr && *number >= *least;
  }
  const auto* expected = std::get_if<Value::Members>(&check.expected.data);
  const auto* members = std::get_if<Value::Members>(&actual.data);
  if (expected == nullptr || members == nullptr) {
    return actual == check.expected;
  }
  for (const auto& [key, value] : *expected) {
    const auto found =
        std::find_if(members->begin(), members->end(),
                     [&key = key](const auto& member) { return member.first == key; });
    if (found == members->end() || !(found->second == value)) {
      return false;
    }
  }
  return true;
}

}  // namespace behaviour
