#include "field_exchange.h"

#include "text_forms.h"

std::string_view ParseFailure::Message() const {
  return type == NumberType::Float ? kDurationParseMessage : kUnsignedParseMessage;
}

namespace {

template <typename Number, typename Parse, typename Format>
std::optional<ParseFailure> ExchangeNumber(int controlId, Number& value,
                                           ExchangeDirection direction, FieldTexts& texts,
                                           NumberType type, Parse parse, Format format) {
  if (direction == ExchangeDirection::ToFields) {
    texts.WriteText(controlId, format(value));
    return std::nullopt;
  }
  const auto parsed = parse(texts.ReadText(controlId));
  if (!parsed) {
    return ParseFailure{controlId, type};
  }
  value = *parsed;
  return std::nullopt;
}

}  // namespace

std::optional<ParseFailure> ExchangeField(int controlId, std::uint32_t& value,
                                          ExchangeDirection direction, FieldTexts& texts) {
  return ExchangeNumber(controlId, value, direction, texts, NumberType::UnsignedInteger,
                        ParseUnsigned, FormatUnsigned);
}

std::optional<ParseFailure> ExchangeField(int controlId, float& value, ExchangeDirection direction,
                                          FieldTexts& texts) {
  return ExchangeNumber(controlId, value, direction, texts, NumberType::Float, ParseDuration,
                        FormatDuration);
}

std::optional<ParseFailure> Exchange(EffectValues& values, ExchangeDirection direction,
                                     FieldTexts& texts) {
  for (const FieldRow& row : FieldExchange) {
    auto failure = std::visit(
        [&](auto member) { return ExchangeField(row.controlId, values.*member, direction, texts); },
        row.value);
    if (failure) {
      return failure;
    }
  }
  return std::nullopt;
}

void OnEvaluateDamages(EffectValues& values, FieldTexts& texts) {
  RunCommand(values, EvaluateDamages,
             [&](ExchangeDirection d) { return Exchange(values, d, texts); });
}

void OnEvaluateParameters(EffectValues& values, FieldTexts& texts) {
  RunCommand(values, EvaluateParameters,
             [&](ExchangeDirection d) { return Exchange(values, d, texts); });
}
