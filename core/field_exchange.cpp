#include "core/field_exchange.h"

#include "core/text_forms.h"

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

void RunEvaluateDamages(EffectValues& values, FieldTexts& texts) {
  RunCommand(values, EvaluateDamages,
             [&](ExchangeDirection d) { return Exchange(values, d, texts); });
}

void RunEvaluateParameters(EffectValues& values, FieldTexts& texts) {
  RunCommand(values, EvaluateParameters,
             [&](ExchangeDirection d) { return Exchange(values, d, texts); });
}
