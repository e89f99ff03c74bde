// The tool's two commands over the core's conversions, and the conversion of one effect given on
// the command line. Every value is read and written by the core's text forms, so that a number
// copied between the tool and the calculator's fields gives the same result either way.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/field_exchange.h"

// A command: its name on the command line, the core's conversion, the fields it reads (in the order
// they are given), the fields it writes (in the order they are shown, and the columns a table
// gains) and, for one effect, the inputs shown again as they read back.
struct ConvertCommand {
  std::string_view name;
  void (*convert)(EffectValues&);
  std::array<int, 3> inputs;
  std::span<const int> results;
  std::span<const int> readBack;
};

inline constexpr int kDamagesResults[] = {IDC_DURATION, IDC_DAMAGE_MIN, IDC_DAMAGE_MAX, IDC_DPS_MIN,
                                          IDC_DPS_MAX};
inline constexpr int kParametersResults[] = {IDC_PARAM, IDC_MIN_VALUE, IDC_MAX_VALUE};
inline constexpr int kParametersReadBack[] = {IDC_DURATION};

inline const std::array<ConvertCommand, 2> kCommands{{
    {"damages", EvaluateDamages, {IDC_PARAM, IDC_MIN_VALUE, IDC_MAX_VALUE}, kDamagesResults, {}},
    {"parameters",
     EvaluateParameters,
     {IDC_DURATION, IDC_DPS_MIN, IDC_DPS_MAX},
     kParametersResults,
     kParametersReadBack},
}};

// The command of this name, or null.
const ConvertCommand* FindCommand(std::string_view name);

// The exchange table's row of a field.
const FieldRow& RowOf(int controlId);

// A named value as the tool writes it.
struct NamedText {
  std::string_view name;
  std::string text;
  friend bool operator==(const NamedText&, const NamedText&) = default;
};

// An input that did not read: the field and its message.
struct InputFailure {
  std::string_view name;
  std::string_view message;
  friend bool operator==(const InputFailure&, const InputFailure&) = default;
};

// One effect: each input text read into its field, then the conversion. Gives the results and the
// read-back inputs in the order shown, or every input that did not read.
struct EffectOutcome {
  std::vector<NamedText> shown;
  std::vector<InputFailure> failures;
};
EffectOutcome ConvertEffect(const ConvertCommand& command,
                            const std::array<std::string_view, 3>& inputs);

enum class EffectFormat { Text, Csv, Tsv, Json };

// The values as lines of `name: value`, as a header and a row of CSV or TSV, or as a JSON object
// of numbers. Each ends in a line feed.
std::string FormatEffect(const std::vector<NamedText>& shown, EffectFormat format);
