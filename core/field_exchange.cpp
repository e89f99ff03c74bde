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

// The readers are called from lambdas rather than passed by address: taken by address before
// anything here has instantiated the std::optional they return, clang for WebAssembly declares
// them with a signature of its own, which the linker meets with a trap in place of the call.
void ExchangeRun::Field(int controlId, std::uint32_t& value) {
  Exchange(
      controlId, value, NumberType::UnsignedInteger,
      [](std::string_view text) { return ParseUnsigned(text); }, FormatUnsigned);
}

void ExchangeRun::Field(int controlId, float& value) {
  Exchange(
      controlId, value, NumberType::Float,
      [](std::string_view text) { return ParseDuration(text); }, FormatDuration);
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
