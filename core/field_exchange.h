// The binding of the eight values to their text fields, the exchange that runs it in either
// direction, and the two evaluate commands as sequences over an exchange. Fields are named by
// their control identifiers; what holds their texts (a window, a test, a benchmark) is left to the
// caller through FieldTexts or through its own exchange function.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/control_ids.h"
#include "core/poison.h"

enum class ExchangeDirection {
  ToFields,    // values into texts; cannot fail
  FromFields,  // texts into values; stops at the first text that does not read
};

enum class NumberType { UnsignedInteger, Float };

// A row of the binding: which field, which value it shows, and the field's name in snake case for
// text outside the dialog (column headers, keys, messages). The kind of member pointer gives the
// row's number type.
struct FieldRow {
  int controlId;
  std::variant<std::uint32_t EffectValues::*, float EffectValues::*> value;
  std::string_view name;
};

// Exchange order; both directions use it.
inline const std::array<FieldRow, 8> FieldExchange{{
    {IDC_DAMAGE_MAX, &EffectValues::m_dwDamageMax, "damage_max"},
    {IDC_DAMAGE_MIN, &EffectValues::m_dwDamageMin, "damage_min"},
    {IDC_DURATION, &EffectValues::m_fDuration, "duration"},
    {IDC_MAX_VALUE, &EffectValues::m_dwMaxValue, "max_value"},
    {IDC_DPS_MIN, &EffectValues::m_dwDpsMin, "dps_min"},
    {IDC_DPS_MAX, &EffectValues::m_dwDpsMax, "dps_max"},
    {IDC_MIN_VALUE, &EffectValues::m_dwMinValue, "min_value"},
    {IDC_PARAM, &EffectValues::m_dwParam, "param"},
}};

// A field whose text did not read: which one, and the message for its kind of number.
struct ParseFailure {
  int controlId;
  NumberType type;

  std::string_view Message() const;
  friend bool operator==(const ParseFailure&, const ParseFailure&) = default;
};

// Reads and writes the text of a field named by its control identifier, and hears of the field
// that stops a reading.
class FieldTexts {
 public:
  virtual std::string ReadText(int controlId) = 0;
  virtual void WriteText(int controlId, std::string_view text) = 0;
  // Called once, at the field where a reading stops; a window shows its message here.
  virtual void ReportFailure(const ParseFailure&) {}

 protected:
  ~FieldTexts() = default;
};

// One run of the table in one direction, field by field: the text forms of each number type, and
// the rule that a reading stops at the first text that does not read. The rows before it have
// stored their values; it and the rows after it keep theirs.
class ExchangeRun {
 public:
  ExchangeRun(ExchangeDirection direction, FieldTexts& texts)
      : m_direction(direction), m_texts(texts) {}

  void Field(int controlId, std::uint32_t& value);
  void Field(int controlId, float& value);

  const std::optional<ParseFailure>& Failure() const { return m_failure; }

 private:
  template <typename Number>
  void Exchange(int controlId, Number& value);

  ExchangeDirection m_direction;
  FieldTexts& m_texts;
  std::optional<ParseFailure> m_failure;
};

// Calls `field(controlId, value)` for each row of the table, in exchange order.
template <typename Field>
void ForEachField(EffectValues& values, Field&& field) {
  for (const FieldRow& row : FieldExchange) {
    std::visit([&](auto member) { field(row.controlId, values.*member); }, row.value);
  }
}

// The whole table in order, over an ExchangeRun. Empty on success.
std::optional<ParseFailure> Exchange(EffectValues& values, ExchangeDirection direction,
                                     FieldTexts& texts);

// One command: read the fields (a failure is not examined and the command goes on with the values
// as they now stand), convert, write every field back. `exchange` runs the table in the given
// direction over whatever holds the texts.
template <typename ExchangeFunction>
void RunCommand(EffectValues& values, void (*convert)(EffectValues&), ExchangeFunction&& exchange) {
  static_cast<void>(exchange(ExchangeDirection::FromFields));
  convert(values);
  static_cast<void>(exchange(ExchangeDirection::ToFields));
}

// One row exchanged alone, for a caller that holds the texts itself (a table, a command line): the
// text of the row's value, and the reading of a text into the row's value, which keeps its value
// when the text does not read.
std::string FieldText(const EffectValues& values, const FieldRow& row);
// The same text written at `out`, which has room for kMaxFieldText characters; gives its end.
inline constexpr std::size_t kMaxFieldText = 16;  // the longer of the two number forms
char* WriteFieldText(char* out, const EffectValues& values, const FieldRow& row);
std::optional<ParseFailure> ReadField(EffectValues& values, const FieldRow& row,
                                      std::string_view text);

// The two commands over a FieldTexts, with the exchange above.
void RunEvaluateDamages(EffectValues& values, FieldTexts& texts);
void RunEvaluateParameters(EffectValues& values, FieldTexts& texts);
