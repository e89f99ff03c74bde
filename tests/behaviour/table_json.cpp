#include <string>

#include "primitives.h"

namespace behaviour {

namespace {

// A control: its identifier in the template and the name it is known by.
Value Control(int id) {
  return Value::Members{{"id", id}, {"name", NameOf(id)}};
}

Value Json(const Action& a) {
  Value::Members out{{"act", std::string(NameOf(a.act))}};
  switch (a.act) {
    case Act::Focus:
    case Act::SelectAll:
    case Act::Click:
      out.emplace_back("control", Control(a.control));
      break;
    case Act::Paste:
      out.emplace_back("control", Control(a.control));
      out.emplace_back("text", a.text);
      break;
    case Act::TypeChars:
    case Act::Press:
    case Act::PressMnemonic:
    case Act::Arm:
      out.emplace_back("text", a.text);
      break;
    case Act::SystemCommand:
    case Act::ChooseMenuItem:
    case Act::Command:
      out.emplace_back("number", a.number);
      break;
    case Act::CloseRequest:
    case Act::RunModally:
      break;
  }
  return out;
}

Value Json(const Check& c) {
  Value::Members out{{"read", std::string(NameOf(c.reading))}};
  switch (c.reading) {
    case Reading::Text:
    case Reading::Selection:
      out.emplace_back("control", Control(c.control));
      break;
    case Reading::MenuItemFromEnd:
    case Reading::MenuItemsWithCommand:
      out.emplace_back("number", c.number);
      break;
    default:
      break;
  }
  out.emplace_back(std::string(NameOf(c.compare)), c.expected);
  return out;
}

Value Controls(const std::vector<int>& ids) {
  Value::List out;
  for (int id : ids) {
    out.push_back(Control(id));
  }
  return out;
}

}  // namespace

std::string TableJson() {
  // One member of the top level, and one scenario and one step, a line each.
  std::string out = "{\n  " + Quoted("fields") + ": " + Json(Controls(FieldIds())) + ",\n  " +
                    Quoted("tabOrder") + ": " + Json(Controls(TabOrder())) + ",\n  " +
                    Quoted("scenarios") + ": [";
  const std::vector<Scenario>& scenarios = Scenarios();
  for (std::size_t i = 0; i < scenarios.size(); ++i) {
    const Scenario& s = scenarios[i];
    std::string steps;
    for (std::size_t j = 0; j < s.steps.size(); ++j) {
      Value::List run;
      for (const Primitive& primitive : Lower(s.steps[j])) {
        run.push_back(std::visit([](const auto& p) { return Json(p); }, primitive));
      }
      const Value step = Value::Members{
          {IsAction(s.steps[j]) ? "do" : "expect", std::string(StepName(s.steps[j]))},
          {"run", std::move(run)}};
      steps += std::string(j > 0 ? "," : "") + "\n      " + behaviour::Json(step);
    }
    out += std::string(i > 0 ? "," : "") + "\n    {" + Quoted("name") + ": " + Quoted(s.name) +
           ", " + Quoted("what") + ": " + Quoted(s.what) + ", " + Quoted("steps") + ": [" + steps +
           "\n    ]}";
  }
  return out + "\n  ]\n}\n";
}

}  // namespace behaviour
