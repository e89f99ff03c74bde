#include "text_forms.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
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

namespace {

// The six-digit text of a normal float whose shortest round-trip decimal has at most six
// significant digits, made from that decimal: it is then the six-digit rounding of the value,
// since the value lies within half a unit in its last binary place of the decimal (at most 2^-24
// of the value), far closer than half a unit in the sixth decimal digit (over 5e-7 of it). Other
// floats give no text. The shortest decimal costs a fraction of a six-digit rounding, and it
// covers every Duration that Evaluate Damages writes for a Param below 250,000.
std::optional<std::string> SixDigitsFromShortest(float value) {
  if (!(std::fabs(value) >= std::numeric_limits<float>::min()) ||
      std::fabs(value) > std::numeric_limits<float>::max()) {
    return std::nullopt;  // zero, subnormal, infinite or NaN
  }
  std::array<char, 32> scientific{};
  const char* const end = std::to_chars(scientific.data(), scientific.data() + scientific.size(),
                                        value, std::chars_format::scientific)
                              .ptr;
  // [-]d[.ddd]e(+|-)XX
  const char* p = scientific.data();
  std::string text;
  if (*p == '-') {
    text += '-';
    ++p;
  }
  std::array<char, 16> digits{};
  std::size_t count = 0;
  for (; *p != 'e'; ++p) {
    if (*p != '.') {
      if (count == 6) {
        return std::nullopt;
      }
      digits[count++] = *p;
    }
  }
  int exponent = 0;
  std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, exponent);
  if (exponent < -4 || exponent >= 6) {
    text += digits[0];
    if (count > 1) {
      text += '.';
      text.append(digits.data() + 1, count - 1);
    }
    text += exponent < 0 ? "e-" : "e+";
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10) {
      text += '0';
    }
    text += std::to_string(magnitude);
  } else if (exponent < 0) {
    text += "0.";
    text.append(static_cast<std::size_t>(-exponent - 1), '0');
    text.append(digits.data(), count);
  } else {
    const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
    text.append(digits.data(), std::min(count, integerDigits));
    if (count < integerDigits) {
      text.append(integerDigits - count, '0');
    } else if (count > integerDigits) {
      text += '.';
      text.append(digits.data() + integerDigits, count - integerDigits);
    }
  }
  return text;
}

}  // namespace

std::string FormatDuration(float value) {
  if (auto text = SixDigitsFromShortest(value)) {
    return std::move(*text);
  }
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
