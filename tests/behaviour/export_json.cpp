// Prints the behaviour table as JSON (`behaviour_scenarios --json`), every expected text resolved
// and every control named both by its identifier and by the name a user or a screen reader knows
// it by, so that a runner outside this build can run the same scenarios. The shape is described in
// README.md.
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>

#include "scenarios.h"

namespace behaviour {

namespace {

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

// One JSON object, its members in the order they are added.
class Object {
 public:
  Object& Text(std::string_view key, std::string_view value) { return Raw(key, Quoted(value)); }
  Object& Number(std::string_view key, long long value) { return Raw(key, std::to_string(value)); }
  Object& Flag(std::string_view key, bool value) { return Raw(key, value ? "true" : "false"); }
  Object& Raw(std::string_view key, const std::string& json) {
    m_members += (m_members.empty() ? "" : ", ") + Quoted(key) + ": " + json;
    return *this;
  }
  std::string Json() const { return "{" + m_members + "}"; }

 private:
  std::string m_members;
};

// A control: its identifier in the template and the name it is known by.
std::string Control(int id) {
  return Object().Number("id", id).Text("name", NameOf(id)).Json();
}

Object Action(std::string_view name) {
  Object action;
  action.Text("do", name);
  return action;
}

Object Check(std::string_view name) {
  Object check;
  check.Text("expect", name);
  return check;
}

const char* KeyName(Key key) {
  switch (key) {
    case Key::Tab:
      return "Tab";
    case Key::Enter:
      return "Enter";
    case Key::Escape:
      return "Escape";
    case Key::F1:
      return "F1";
  }
  return "";
}

const char* AnswerName(Answer answer) {
  switch (answer) {
    case Answer::Enter:
      return "Enter";
    case Answer::Escape:
      return "Escape";
    case Answer::CloseCommand:
      return "CloseCommand";
  }
  return "";
}

std::string Json(const Step& step) {
  return std::visit(
      [](const auto& s) -> std::string {
        using S = std::decay_t<decltype(s)>;
        if constexpr (std::is_same_v<S, Type>) {
          return Action("type").Raw("control", Control(s.id)).Text("text", s.text).Json();
        } else if constexpr (std::is_same_v<S, TypeChars>) {
          return Action("typeChars").Text("text", s.text).Json();
        } else if constexpr (std::is_same_v<S, Paste>) {
          return Action("paste").Raw("control", Control(s.id)).Text("text", s.text).Json();
        } else if constexpr (std::is_same_v<S, Click>) {
          return Action("click").Raw("control", Control(s.id)).Json();
        } else if constexpr (std::is_same_v<S, Focus>) {
          return Action("focus").Raw("control", Control(s.id)).Json();
        } else if constexpr (std::is_same_v<S, Press>) {
          return Action("press").Text("key", KeyName(s.key)).Json();
        } else if constexpr (std::is_same_v<S, PressMnemonic>) {
          return Action("pressMnemonic")
              .Raw("control", Control(s.id))
              .Text("letter", std::string(1, s.letter))
              .Json();
        } else if constexpr (std::is_same_v<S, SystemCommand>) {
          return Action("systemCommand").Number("command", s.command).Json();
        } else if constexpr (std::is_same_v<S, ChooseMenuItem>) {
          return Action("chooseMenuItem").Number("command", s.command).Json();
        } else if constexpr (std::is_same_v<S, Command>) {
          return Action("command").Number("id", s.id).Json();
        } else if constexpr (std::is_same_v<S, CloseRequest>) {
          return Action("closeRequest").Json();
        } else if constexpr (std::is_same_v<S, ArmAnswer>) {
          return Action("arm").Text("answer", AnswerName(s.answer)).Json();
        } else if constexpr (std::is_same_v<S, RunModally>) {
          return Action("runModally").Json();
        } else if constexpr (std::is_same_v<S, ExpectText>) {
          return Check("text").Raw("control", Control(s.id)).Text("text", s.text).Json();
        } else if constexpr (std::is_same_v<S, ExpectFocus>) {
          return Check("focus").Raw("control", Control(s.id)).Json();
        } else if constexpr (std::is_same_v<S, ExpectSelection>) {
          return Check("selection")
              .Raw("control", Control(s.id))
              .Number("start", s.start)
              .Number("end", s.end)
              .Json();
        } else if constexpr (std::is_same_v<S, ExpectCaption>) {
          return Check("caption").Text("text", s.text).Json();
        } else if constexpr (std::is_same_v<S, ExpectProgramIcon>) {
          return Check("programIcon").Json();
        } else if constexpr (std::is_same_v<S, ExpectDefaultButton>) {
          return Check("defaultButton").Raw("control", Control(s.id)).Json();
        } else if constexpr (std::is_same_v<S, ExpectMenuEnd>) {
          return Check("menuEnd").Text("text", s.text).Number("command", s.command).Json();
        } else if constexpr (std::is_same_v<S, ExpectNoBox>) {
          return Check("noBox").Json();
        } else if constexpr (std::is_same_v<S, ExpectBox>) {
          return Check("box")
              .Text("caption", s.caption)
              .Text("text", s.text)
              .Text("defaultButton", s.defaultButton)
              .Flag("ownedByCalculator", s.ownedByCalculator)
              .Json();
        } else if constexpr (std::is_same_v<S, ExpectOpen>) {
          return Check("open").Json();
        } else if constexpr (std::is_same_v<S, ExpectEnded>) {
          return Check("ended").Raw("result", Control(s.result)).Json();
        } else if constexpr (std::is_same_v<S, ExpectHelpCommands>) {
          return Check("helpCommands").Number("count", s.count).Json();
        }
      },
      step);
}

std::string Controls(const std::vector<int>& ids) {
  std::string out = "[";
  for (std::size_t i = 0; i < ids.size(); ++i) {
    out += (i > 0 ? ", " : "") + Control(ids[i]);
  }
  return out + "]";
}

}  // namespace

}  // namespace behaviour

int main(int argc, char** argv) {
  using namespace behaviour;
  if (argc != 2 || std::strcmp(argv[1], "--json") != 0) {
    std::fprintf(stderr, "usage: %s --json\n", argc > 0 ? argv[0] : "behaviour_scenarios");
    return 2;
  }
  // One member of the top level, and one scenario and one step, a line each.
  std::string out = "{\n  " + Quoted("fields") + ": " + Controls(FieldIds()) + ",\n  " +
                    Quoted("tabOrder") + ": " + Controls(TabOrder()) + ",\n  " +
                    Quoted("scenarios") + ": [";
  const std::vector<Scenario>& scenarios = Scenarios();
  for (std::size_t i = 0; i < scenarios.size(); ++i) {
    const Scenario& s = scenarios[i];
    std::string steps;
    for (std::size_t j = 0; j < s.steps.size(); ++j) {
      steps += std::string(j > 0 ? "," : "") + "\n      " + Json(s.steps[j]);
    }
    out += std::string(i > 0 ? "," : "") + "\n    " +
           Object()
               .Text("name", s.name)
               .Text("what", s.what)
               .Raw("steps", "[" + steps + "\n    ]")
               .Json();
  }
  out += "\n  ]\n}\n";
  std::fputs(out.c_str(), stdout);
  return 0;
}
