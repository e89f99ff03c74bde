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

std::string Control(int id) {
  return "{\"id\": " + std::to_string(id) + ", \"name\": " + Quoted(NameOf(id)) + "}";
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
          return "{\"do\": \"type\", \"control\": " + Control(s.id) +
                 ", \"text\": " + Quoted(s.text) + "}";
        } else if constexpr (std::is_same_v<S, TypeChars>) {
          return "{\"do\": \"typeChars\", \"text\": " + Quoted(s.text) + "}";
        } else if constexpr (std::is_same_v<S, Paste>) {
          return "{\"do\": \"paste\", \"control\": " + Control(s.id) +
                 ", \"text\": " + Quoted(s.text) + "}";
        } else if constexpr (std::is_same_v<S, Click>) {
          return "{\"do\": \"click\", \"control\": " + Control(s.id) + "}";
        } else if constexpr (std::is_same_v<S, Focus>) {
          return "{\"do\": \"focus\", \"control\": " + Control(s.id) + "}";
        } else if constexpr (std::is_same_v<S, Press>) {
          return std::string("{\"do\": \"press\", \"key\": \"") + KeyName(s.key) + "\"}";
        } else if constexpr (std::is_same_v<S, PressMnemonic>) {
          return "{\"do\": \"pressMnemonic\", \"control\": " + Control(s.id) +
                 ", \"letter\": " + Quoted(std::string(1, s.letter)) + "}";
        } else if constexpr (std::is_same_v<S, SystemCommand>) {
          return "{\"do\": \"systemCommand\", \"command\": " + std::to_string(s.command) + "}";
        } else if constexpr (std::is_same_v<S, ChooseMenuItem>) {
          return "{\"do\": \"chooseMenuItem\", \"command\": " + std::to_string(s.command) + "}";
        } else if constexpr (std::is_same_v<S, Command>) {
          return "{\"do\": \"command\", \"id\": " + std::to_string(s.id) + "}";
        } else if constexpr (std::is_same_v<S, CloseRequest>) {
          return "{\"do\": \"closeRequest\"}";
        } else if constexpr (std::is_same_v<S, ArmAnswer>) {
          return std::string("{\"do\": \"arm\", \"answer\": \"") + AnswerName(s.answer) + "\"}";
        } else if constexpr (std::is_same_v<S, RunModally>) {
          return "{\"do\": \"runModally\"}";
        } else if constexpr (std::is_same_v<S, ExpectText>) {
          return "{\"expect\": \"text\", \"control\": " + Control(s.id) +
                 ", \"text\": " + Quoted(s.text) + "}";
        } else if constexpr (std::is_same_v<S, ExpectFocus>) {
          return "{\"expect\": \"focus\", \"control\": " + Control(s.id) + "}";
        } else if constexpr (std::is_same_v<S, ExpectSelection>) {
          return "{\"expect\": \"selection\", \"control\": " + Control(s.id) +
                 ", \"start\": " + std::to_string(s.start) + ", \"end\": " + std::to_string(s.end) +
                 "}";
        } else if constexpr (std::is_same_v<S, ExpectCaption>) {
          return "{\"expect\": \"caption\", \"text\": " + Quoted(s.text) + "}";
        } else if constexpr (std::is_same_v<S, ExpectProgramIcon>) {
          return "{\"expect\": \"programIcon\"}";
        } else if constexpr (std::is_same_v<S, ExpectDefaultButton>) {
          return "{\"expect\": \"defaultButton\", \"control\": " + Control(s.id) + "}";
        } else if constexpr (std::is_same_v<S, ExpectMenuEnd>) {
          return "{\"expect\": \"menuEnd\", \"text\": " + Quoted(s.text) +
                 ", \"command\": " + std::to_string(s.command) + "}";
        } else if constexpr (std::is_same_v<S, ExpectNoBox>) {
          return "{\"expect\": \"noBox\"}";
        } else if constexpr (std::is_same_v<S, ExpectBox>) {
          return "{\"expect\": \"box\", \"caption\": " + Quoted(s.caption) +
                 ", \"text\": " + Quoted(s.text) +
                 ", \"defaultButton\": " + Quoted(s.defaultButton) +
                 ", \"ownedByCalculator\": " + (s.ownedByCalculator ? "true" : "false") + "}";
        } else if constexpr (std::is_same_v<S, ExpectOpen>) {
          return "{\"expect\": \"open\"}";
        } else if constexpr (std::is_same_v<S, ExpectEnded>) {
          return "{\"expect\": \"ended\", \"result\": " + Control(s.result) + "}";
        } else if constexpr (std::is_same_v<S, ExpectHelpCommands>) {
          return "{\"expect\": \"helpCommands\", \"count\": " + std::to_string(s.count) + "}";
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
  std::string out = "{\n  \"fields\": " + Controls(FieldIds()) +
                    ",\n  \"tabOrder\": " + Controls(TabOrder()) + ",\n  \"scenarios\": [";
  const std::vector<Scenario>& scenarios = Scenarios();
  for (std::size_t i = 0; i < scenarios.size(); ++i) {
    const Scenario& s = scenarios[i];
    out += std::string(i > 0 ? "," : "") + "\n    {\"name\": " + Quoted(s.name) +
           ", \"what\": " + Quoted(s.what) + ", \"steps\": [";
    for (std::size_t j = 0; j < s.steps.size(); ++j) {
      out += std::string(j > 0 ? "," : "") + "\n      " + Json(s.steps[j]);
    }
    out += "\n    ]}";
  }
  out += "\n  ]\n}\n";
  std::fputs(out.c_str(), stdout);
  return 0;
}
