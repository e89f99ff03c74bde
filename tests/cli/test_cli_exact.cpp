// The inputs of the multiple-precision check, written as a table and converted by the tool as a
// user's table would be, each row's result texts compared with the reference model's values in the
// calculator's text forms: the edge integers cubed and the edge Durations against the edge bounds
// squared, a million rows of each command from the random draws of each family, and Durations as
// Evaluate Damages writes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/byte_streams.h"
#include "cli/table_conversion.h"
#include "core/text_forms.h"
#include "exact_support.h"
#include "reference_model.h"

namespace {

// The random rows are a million a command; a build that runs far slower (the sanitizers') runs a
// share of them, given at compile time, so the whole check stays within its time.
#ifndef QUELMIRE_CLI_EXACT_ROW_DIVISOR
#define QUELMIRE_CLI_EXACT_ROW_DIVISOR 1
#endif
constexpr std::uint64_t kRowDivisor = QUELMIRE_CLI_EXACT_ROW_DIVISOR;

using exact::Draws;
using exact::Tally;

// The shortest decimal of the float's double value: it reads back as exactly that float.
std::string ExactText(float value) {
  std::array<char, 64> buffer{};
  const auto end =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), static_cast<double>(value)).ptr;
  return {buffer.data(), end};
}

// Runs the table through the command and gives each row's fields after the three inputs. The
// tables are written with the header in another case and with other delimiters and line ends, as
// users' tables come, so that the whole reader is on the way.
std::vector<std::vector<std::string>> Convert(const char* command, const std::string& table,
                                              char delimiter, std::string_view lineEnd) {
  TableOptions options;
  options.command = FindCommand(command);
  options.fileName = "reference.csv";
  MemorySource in(table);
  StringSink out;
  StringSink messages;
  EXPECT_EQ(ConvertTable(in, out, messages, options), TableOutcome::Converted);
  EXPECT_EQ(messages.text, "");
  std::vector<std::vector<std::string>> rows;
  std::string_view rest = out.text;
  rest.remove_prefix(rest.find(lineEnd) + lineEnd.size());  // the header
  while (!rest.empty()) {
    const std::string_view line = rest.substr(0, rest.find(lineEnd));
    rest.remove_prefix(std::min(rest.size(), line.size() + lineEnd.size()));
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t comma = line.find(delimiter); comma != std::string_view::npos;
         start = comma + 1, comma = line.find(delimiter, start)) {
      fields.emplace_back(line.substr(start, comma - start));
    }
    fields.emplace_back(line.substr(start));
    rows.emplace_back(fields.begin() + 3, fields.end());
  }
  return rows;
}

TEST(ToolAgreesWithReference, OnEvaluateDamagesInputs) {
  struct Input {
    std::uint32_t param, minValue, maxValue;
  };
  std::vector<Input> inputs;
  const auto edges = exact::EdgeIntegers();
  for (const std::uint32_t p : edges) {
    for (const std::uint32_t lo : edges) {
      for (const std::uint32_t hi : edges) {
        inputs.push_back({p, lo, hi});
      }
    }
  }
  Draws draws(1);
  for (std::uint64_t i = 0; i < 250'000 * exact::Scale() / kRowDivisor; ++i) {
    inputs.push_back({draws.Uniform(), draws.Uniform(), draws.Uniform()});
    inputs.push_back({draws.LogUniform(), draws.LogUniform(), draws.LogUniform()});
    inputs.push_back({draws.Small(), draws.Small(), draws.Small()});
    inputs.push_back({draws.AnyInteger(), draws.AnyInteger(), draws.AnyInteger()});
  }
  std::string table = "Param;MIN_VALUE; max_value\r\n";
  for (const Input& in : inputs) {
    table += FormatUnsigned(in.param) + ";" + FormatUnsigned(in.minValue) + ";" +
             FormatUnsigned(in.maxValue) + "\r\n";
  }
  const auto rows = Convert("damages", table, ';', "\r\n");
  ASSERT_EQ(rows.size(), inputs.size());

  ReferenceModel model;
  Tally tally("quelmire-convert damages, the reference check's inputs");
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    const Input& in = inputs[i];
    const ReferenceDamages r = model.Damages(in.param, in.minValue, in.maxValue);
    const std::vector<std::string> expected = {
        FormatDuration(r.duration), FormatUnsigned(r.damageMin), FormatUnsigned(r.damageMax),
        FormatUnsigned(r.dpsMin), FormatUnsigned(r.dpsMax)};
    tally.Record(rows[i] == expected,
                 "row " + std::to_string(i + 2) + ": " + FormatUnsigned(in.param) + " " +
                     FormatUnsigned(in.minValue) + " " + FormatUnsigned(in.maxValue));
  }
}

TEST(ToolAgreesWithReference, OnEvaluateParametersInputs) {
  struct Input {
    std::string duration;
    float value;
    std::uint32_t dpsMin, dpsMax;
  };
  std::vector<Input> inputs;
  const auto add = [&](float duration, std::uint32_t lo, std::uint32_t hi) {
    if (std::isfinite(duration)) {  // infinities and NaN have no text that reads
      inputs.push_back({ExactText(duration), duration, lo, hi});
    }
  };
  const auto bounds = exact::EdgeIntegers();
  for (const float duration : exact::EdgeDurations()) {
    for (const std::uint32_t lo : bounds) {
      for (const std::uint32_t hi : bounds) {
        add(duration, lo, hi);
      }
    }
  }
  ReferenceModel model;
  Draws draws(2);
  for (std::uint64_t i = 0; i < 333'334 * exact::Scale() / kRowDivisor; ++i) {
    add(draws.FloatBits(), draws.AnyInteger(), draws.AnyInteger());
    add(draws.FloatLogUniform(), draws.AnyInteger(), draws.AnyInteger());
    add(draws.NearTickBoundary(), draws.AnyInteger(), draws.AnyInteger());
  }
  // Durations as the tool and the calculator write them, which read back to themselves below
  // 10,000 seconds.
  for (std::uint32_t param = 0; param < 250'000; param += 7) {
    const float duration = model.Damages(param, 0, 0).duration;
    inputs.push_back({FormatDuration(duration), duration, draws.AnyInteger(), draws.AnyInteger()});
  }
  std::string table = "Duration\tdps_min\tdps_max\r";
  for (const Input& in : inputs) {
    table +=
        in.duration + "\t" + FormatUnsigned(in.dpsMin) + "\t" + FormatUnsigned(in.dpsMax) + "\r";
  }
  const auto rows = Convert("parameters", table, '\t', "\r");
  ASSERT_EQ(rows.size(), inputs.size());

  Tally tally("quelmire-convert parameters, the reference check's inputs");
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    const Input& in = inputs[i];
    const ReferenceParameters r = model.Parameters(in.value, in.dpsMin, in.dpsMax);
    const std::vector<std::string> expected = {FormatUnsigned(r.param), FormatUnsigned(r.minValue),
                                               FormatUnsigned(r.maxValue)};
    tally.Record(rows[i] == expected, "row " + std::to_string(i + 2) + ": " + in.duration + " " +
                                          FormatUnsigned(in.dpsMin) + " " +
                                          FormatUnsigned(in.dpsMax));
  }
}

}  // namespace
