#include "core/field_exchange.h"

#include <type_traits>

#include "core/text_forms.h"

std::string_view ParseFailure::Message() const {
  return type == NumberType::Float ? kDurationParseMessage : kUnsignedParseMessage;
}

static_assert(kMaxFieldText >= kMaxUnsignedText && kMaxFieldText >= kMaxDurationText);

namespace {

// Each number type's text forms and its kind: every exchange of a value with a text goes through
// these.
template <typename Number>
struct NumberForm;

template <>
struct NumberForm<std::uint32_t> {
  static constexpr NumberType kType = NumberType::UnsignedInteger;
  static std::string Format(std::uint32_t value) { return FormatUnsigned(value); }
  static char* Write(char* out, std::uint32_t value) { return WriteUnsigned(out, value); }
  static std::optional<std::uint32_t> Parse(std::string_view text) { return ParseUnsigned(text); }
};

template <>
struct NumberForm<float> {
  static constexpr NumberType kType = NumberType::Float;
  static std::string Format(float value) { return FormatDuration(value); }
  static char* Write(char* out, float value) { return WriteDuration(out, value); }
  static std::optional<float> Parse(std::string_view text) { return ParseDuration(text); }
};

// Reads a field's text into its value, which keeps its value when the text does not read.
template <typename Number>
std::optional<ParseFailure> ReadNumber(int controlId, Number& value, std::string_view text) {
  const auto parsed = NumberForm<Number>::Parse(text);
  if (!parsed) {
    return ParseFailure{controlId, NumberForm<Number>::kType};
  }
  value = *parsed;
  return std::nullopt;
}

}  // namespace

template <typename Number>
void ExchangeRun::Exchange(int controlId, Number& value) {
  if (m_failure) {
    return;  // an earlier field did not read: the reading has ended
  }
  if (m_direction == ExchangeDirection::ToFields) {
    m_texts.WriteText(controlId, NumberForm<Number>::Format(value));
    return;
  }
  m_failure = ReadNumber(controlId, value, m_texts.ReadText(controlId));
  if (m_failure) {
    m_texts.ReportFailure(*m_failure);
  }
}

void ExchangeRun::Field(int controlId, std::uint32_t& value) {
  Exchange(controlId, value);
}

void ExchangeRun::Field(int controlId, float& value) {
  Exchange(controlId, value);
}

std::optional<ParseFailure> Exchange(EffectValues& values, ExchangeDirection direction,
                                     FieldTexts& texts) {
  ExchangeRun run(direction, texts);
  ForEachField(values, [&](int controlId, auto& value) { run.Field(controlId, value); });
  return run.Failure();
}

std::string FieldText(const EffectValues& values, const FieldRow& row) {
  std::array<char, kMaxFieldText> buffer{};
  return {buffer.data(), WriteFieldText(buffer.data(), values, row)};
}

char* WriteFieldText(char* out, const EffectValues& values, const FieldRow& row) {
  return std::visit(
      [&](auto member) {
        using Number = std::remove_cvref_t<decltype(values.*member)>;
        return NumberForm<Number>::Write(out, values.*member);
      },
      row.value);
}

std::optional<ParseFailure> ReadField(EffectValues& values, const FieldRow& row,
                                      std::string_view text) {
  return std::visit([&](auto member) { return ReadNumber(row.controlId, values.*member, text); },
                    row.value);
}

void RunEvaluateDamages(EffectValues& values, FieldTexts& texts) {
  RunCommand(values, EvaluateDamages,
             [&](ExchangeDirection d) { return Exchange(values, d, texts); });
}

void RunEvaluateParameters(EffectValues& values, FieldTexts& texts) {
  RunCommand(values, EvaluateParameters,
             [&](ExchangeDirection d) { return Exchange(values, d, texts); });
}
