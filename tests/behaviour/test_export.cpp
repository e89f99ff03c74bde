// The table as behaviour_scenarios --json writes it, read back by a JSON parser of its own: it must
// parse, and each scenario, each step and each action and check in it must be the table's, so
// that a runner outside this build runs what the C++ runner runs.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "primitives.h"

namespace behaviour {
namespace {

using Parsed = nlohmann::ordered_json;

Value ValueOf(const Parsed& json) {
  if (json.is_null()) {
    return {};
  }
  if (json.is_boolean()) {
    return json.get<bool>();
  }
  if (json.is_number_integer()) {
    return json.get<long long>();
  }
  if (json.is_string()) {
    return json.get<std::string>();
  }
  if (json.is_array()) {
    Value::List list;
    for (const Parsed& item : json) {
      list.push_back(ValueOf(item));
    }
    return list;
  }
  Value::Members members;
  for (const auto& [key, item] : json.items()) {
    members.emplace_back(key, ValueOf(item));
  }
  return members;
}

// What a name stands for; a failure for a name the table does not use.
template <typename E>
E Known(std::optional<E> (*named)(std::string_view), const std::string& name) {
  const std::optional<E> e = named(name);
  EXPECT_TRUE(e.has_value()) << "unknown name " << name;
  return e.value_or(E{});
}

// A control in the export: its identifier, and the name it is known by, which must be that
// control's.
int ControlOf(const Parsed& json) {
  const int id = json.at("id").get<int>();
  EXPECT_EQ(json.at("name").get<std::string>(), NameOf(id)) << id;
  EXPECT_FALSE(json.at("name").get<std::string>().empty()) << id;
  EXPECT_EQ(json.at("name").get<std::string>().find('&'), std::string::npos) << id;
  return id;
}

// One action or check read back; every member it has must be one it uses.
Primitive PrimitiveOf(const Parsed& json) {
  std::size_t used = 1;
  const auto member = [&](const char* key) { return json.contains(key) ? (++used, true) : false; };
  Primitive out;
  if (json.contains("act")) {
    Action a{Known(ActNamed, json.at("act").get<std::string>()), 0, {}, 0};
    if (member("control")) {
      a.control = ControlOf(json.at("control"));
    }
    if (member("text")) {
      a.text = json.at("text").get<std::string>();
    }
    if (member("number")) {
      a.number = json.at("number").get<long long>();
    }
    out = a;
  } else {
    Check c{Known(ReadingNamed, json.at("read").get<std::string>()), 0, 0, Compare::Is, {}};
    if (member("control")) {
      c.control = ControlOf(json.at("control"));
    }
    if (member("number")) {
      c.number = json.at("number").get<long long>();
    }
    int compares = 0;
    for (const auto& [key, value] : json.items()) {
      if (const std::optional<Compare> compare = CompareNamed(key)) {
        ++used;
        c.compare = *compare;
        c.expected = ValueOf(value);
        ++compares;
      }
    }
    EXPECT_EQ(compares, 1) << json.dump();
    out = c;
  }
  EXPECT_EQ(used, json.size()) << "members no one reads: " << json.dump();
  return out;
}

std::string Described(const Primitive& p) {
  if (const auto* a = std::get_if<Action>(&p)) {
    return std::string(NameOf(a->act)) + " " + std::to_string(a->control) + " " + a->text + " " +
           std::to_string(a->number);
  }
  const auto& c = std::get<Check>(p);
  return std::string(NameOf(c.reading)) + " " + std::to_string(c.control) + " " +
         std::to_string(c.number) + " " + std::string(NameOf(c.compare)) + " " +
         behaviour::Json(c.expected);
}

std::vector<int> IdsOf(const Parsed& controls) {
  std::vector<int> ids;
  for (const Parsed& control : controls) {
    ids.push_back(ControlOf(control));
  }
  return ids;
}

TEST(Export, ParsesAndHoldsEveryStepOfTheTable) {
  const Parsed table = Parsed::parse(TableJson());
  EXPECT_EQ(IdsOf(table.at("fields")), FieldIds());
  EXPECT_EQ(IdsOf(table.at("tabOrder")), TabOrder());

  const std::vector<Scenario>& scenarios = Scenarios();
  const Parsed& exported = table.at("scenarios");
  ASSERT_EQ(exported.size(), scenarios.size());
  for (std::size_t i = 0; i < scenarios.size(); ++i) {
    const Scenario& s = scenarios[i];
    SCOPED_TRACE(s.name);
    EXPECT_EQ(exported[i].at("name").get<std::string>(), s.name);
    EXPECT_EQ(exported[i].at("what").get<std::string>(), s.what);
    const Parsed& steps = exported[i].at("steps");
    ASSERT_EQ(steps.size(), s.steps.size());
    for (std::size_t j = 0; j < s.steps.size(); ++j) {
      SCOPED_TRACE("step " + std::to_string(j + 1));
      const char* kind = IsAction(s.steps[j]) ? "do" : "expect";
      EXPECT_EQ(steps[j].at(kind).get<std::string>(), StepName(s.steps[j]));
      const std::vector<Primitive> lowered = Lower(s.steps[j]);
      const Parsed& run = steps[j].at("run");
      ASSERT_EQ(run.size(), lowered.size());
      for (std::size_t k = 0; k < lowered.size(); ++k) {
        const Primitive back = PrimitiveOf(run[k]);
        EXPECT_TRUE(back == lowered[k]) << Described(back) << " beside " << Described(lowered[k]);
      }
    }
  }
}

// Texts that JSON must escape, and UTF-8 that it must pass as it is.
TEST(Export, TextsComeBackAsTheyWent) {
  const std::string texts[] = {
      "",          "75",       "say \"junk\"", "back\\slash",   "\b\b12", "two\nlines",
      "tab\there", "\x01\x1f", "\uFF11\uFF12", "\u00BD \u2075", "/ and '"};
  for (const std::string& text : texts) {
    EXPECT_EQ(Parsed::parse(behaviour::Json(Value(text))).get<std::string>(), text);
  }
}

}  // namespace
}  // namespace behaviour
