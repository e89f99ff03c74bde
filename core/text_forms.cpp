#include "text_forms.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && IsBlank(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

// Checks the decimal grammar of a Duration and tells, for a number that a double cannot hold,
// whether it is too large or too small: the decimal exponent of its first non-zero digit.
struct DecimalShape {
  bool valid = false;
  long long leadingExponent = 0;  // meaningful only when the number has a non-zero digit
};

DecimalShape ScanDecimal(std::string_view text) {
  DecimalShape shape;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    ++i;
  }
  std::size_t digits = 0;
  long long firstNonZero = -1;  // index among the mantissa's digits
  long long integerDigits = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i, ++digits, ++integerDigits) {
    if (firstNonZero < 0 && text[i] != '0') {
      firstNonZero = static_cast<long long>(digits);
    }
  }
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && IsDigit(text[i]); ++i, ++digits) {
      if (firstNonZero < 0 && text[i] != '0') {
        firstNonZero = static_cast<long long>(digits);
      }
    }
  }
  if (digits == 0) {
    return shape;
  }
  long long exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
      negative = text[i] == '-';
      ++i;
    }
    if (i == text.size() || !IsDigit(text[i])) {
      return shape;
    }
    constexpr long long kExponentCap = 1'000'000'000;  // far beyond any double, and safe to add
    for (; i < text.size() && IsDigit(text[i]); ++i) {
      exponent = exponent < kExponentCap ? exponent * 10 + (text[i] - '0') : kExponentCap;
    }
    if (negative) {
      exponent = -exponent;
    }
  }
  if (i != text.size()) {
    return shape;
  }
  shape.valid = true;
  if (firstNonZero >= 0) {
    shape.leadingExponent = exponent + integerDigits - 1 - firstNonZero;
  }
  return shape;
}

// Narrows a double to single precision, rounding to nearest, ties to even, or gives no value when
// the result would be infinite. Values between the largest float and the midpoint above it round
// down to the largest float, as the hardware does.
std::optional<float> NarrowToFloat(double value) {
  constexpr double kMax = std::numeric_limits<float>::max();
  constexpr double kOverflowMidpoint = 0x1.ffffffp+127;
  if (std::fabs(value) <= kMax) {
    return static_cast<float>(value);
  }
  if (std::fabs(value) < kOverflowMidpoint) {
    return value < 0 ? -std::numeric_limits<float>::max() : std::numeric_limits<float>::max();
  }
  return std::nullopt;
}

}  // namespace

std::string FormatUnsigned(std::uint32_t value) {
  std::array<char, 16> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return {buffer.data(), result.ptr};
}

std::string FormatDuration(float value) {
  std::array<char, 64> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                    static_cast<double>(value), std::chars_format::general, 6);
  return {buffer.data(), result.ptr};
}

std::optional<std::uint32_t> ParseUnsigned(std::string_view text) {
  text = TrimBlanks(text);
  if (text.empty()) {
    return std::nullopt;
  }
  std::uint64_t value = 0;
  for (const char c : text) {
    if (!IsDigit(c)) {
      return std::nullopt;
    }
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    if (value > std::numeric_limits<std::uint32_t>::max()) {
      return std::nullopt;
    }
  }
  return static_cast<std::uint32_t>(value);
}

std::optional<float> ParseDuration(std::string_view text) {
  text = TrimBlanks(text);
  const DecimalShape shape = ScanDecimal(text);
  if (!shape.valid) {
    return std::nullopt;
  }
  const bool negative = text.front() == '-';
  if (text.front() == '+' || text.front() == '-') {
    text.remove_prefix(1);  // from_chars takes no plus sign; the sign is put back below
  }
  double magnitude = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude,
                                            std::chars_format::general);
  if (error == std::errc::result_out_of_range) {
    if (shape.leadingExponent >= 0) {
      return std::nullopt;  // beyond double, so beyond single precision
    }
    magnitude = 0.0;  // below the smallest double: it narrows to zero
  } else if (error != std::errc{} || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return NarrowToFloat(negative ? -magnitude : magnitude);
}
