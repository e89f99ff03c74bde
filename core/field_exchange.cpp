#include "field_exchange.h"

#include <utility>

#include "text_forms.h"

const FieldRow* FindField(std::string_view name) {
  for (const FieldRow& row : FieldExchange) {
    if (row.name == name) {
      return &row;
    }
  }
  return nullptr;
}

std::string_view ParseFailure::Message() const {
  return type == NumberType::Float ? kDurationParseMessage : kUnsignedParseMessage;
}

template <typename Number, typename Parse, typename Format>
void ExchangeRun::Exchange(int controlId, Number& value, NumberType type, Parse parse,
                           Format format) {
  if (m_failure) {
    return;  // an earlier field did not read: the reading has ended
  }
  if (m_direction == ExchangeDirection::ToFields) {
    m_texts.WriteText(controlId, format(value));
    return;
  }
  const auto parsed = parse(m_texts.ReadText(controlId));
  if (!parsed) {
    m_failure = ParseFailure{controlId, type};
    m_texts.ReportFailure(*m_failure);
    return;
  }
  value = *parsed;
}

void ExchangeRun::Field(int controlId, std::uint32_t& value) {
  Exchange(controlId, value, NumberType::UnsignedInteger, ParseUnsigned, FormatUnsigned);
}

void ExchangeRun::Field(int controlId, float& value) {
  Exchange(controlId, value, NumberType::Float, ParseDuration, FormatDuration);
}

std::optional<ParseFailure> Exchange(EffectValues& values, ExchangeDirection direction,
                                     FieldTexts& texts) {
  ExchangeRun run(direction, texts);
  ForEachField(values, [&](int controlId, auto& value) { run.Field(controlId, value); });
  return run.Failure();
}

namespace {

// The texts of an exchange of one row: the text it reads, and the text it writes.
class OneFieldText final : public FieldTexts {
 public:
  explicit OneFieldText(std::string_view text = {}) : m_text(text) {}

  std::string ReadText(int /*controlId*/) override { return std::string(m_text); }
  void WriteText(int /*controlId*/, std::string_view text) override { m_written = text; }

  std::string& Written() { return m_written; }

 private:
  std::string_view m_text;
  std::string m_written;
};

// Runs one row of the table over `texts` in the given direction.
std::optional<ParseFailure> ExchangeRow(EffectValues& values, const FieldRow& row,
                                        ExchangeDirection direction, FieldTexts& texts) {
  ExchangeRun run(direction, texts);
  std::visit([&](auto member) { run.Field(row.controlId, values.*member); }, row.value);
  return run.Failure();
}

}  // namespace

std::string FieldText(const EffectValues& values, const FieldRow& row) {
  EffectValues copy = values;
  OneFieldText texts;
  static_cast<void>(ExchangeRow(copy, row, ExchangeDirection::ToFields, texts));
  return std::move(texts.Written());
}

std::optional<ParseFailure> ReadField(EffectValues& values, const FieldRow& row,
                                      std::string_view text) {
  OneFieldText texts(text);
  return ExchangeRow(values, row, ExchangeDirection::FromFields, texts);
}

void OnEvaluateDamages(EffectValues& values, FieldTexts& texts) {
  RunCommand(values, EvaluateDamages,
             [&](ExchangeDirection d) { return Exchange(values, d, texts); });
}

void OnEvaluateParameters(EffectValues& values, FieldTexts& texts) {
  RunCommand(values, EvaluateParameters,
             [&](ExchangeDirection d) { return Exchange(values, d, texts); });
}
