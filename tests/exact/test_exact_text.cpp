// The Duration text against MPFR's own decimal conversions: the six-digit text written for a float
// is MPFR's "%.6Rg" of it, and a decimal text reads as MPFR rounds it, first to a double and then
// to single precision (with the float subnormals and the overflow above the largest float).
#include <gtest/gtest.h>

#include <mpfr.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "core/text_forms.h"
#include "exact_support.h"

namespace {

using exact::Draws;
using exact::Hex;
using exact::Tally;

// MPFR variables and the decimal conversions built on them.
class Decimal {
 public:
  Decimal() {
    mpfr_init2(double_, 53);
    mpfr_init2(single_, 24);
    mpfr_init2(scaled_, 53);
    mpfr_init2(limit_, 24);
    mpfr_set_ui_2exp(limit_, 1, 128, MPFR_RNDN);
  }
  ~Decimal() {
    mpfr_clears(double_, single_, scaled_, limit_, static_cast<mpfr_ptr>(nullptr));
    mpfr_free_cache();
  }
  Decimal(const Decimal&) = delete;
  Decimal& operator=(const Decimal&) = delete;

  // printf's %.6g of the float's exact value.
  std::string SixDigits(float value) {
    mpfr_set_flt(single_, value, MPFR_RNDN);
    std::array<char, 64> buffer{};
    mpfr_snprintf(buffer.data(), buffer.size(), "%.6Rg", single_);
    return buffer.data();
  }

  // The exact decimal expansion of the midpoint between a positive float and the next one up,
  // with `extra` appended to its digits (an empty `extra` gives the midpoint itself).
  std::string Midpoint(float value, const std::string& extra) {
    mpfr_set_flt(double_, value, MPFR_RNDN);
    mpfr_set_flt(scaled_, std::nextafter(value, std::numeric_limits<float>::infinity()), MPFR_RNDN);
    mpfr_add(double_, double_, scaled_, MPFR_RNDN);  // exact: 25 bits
    mpfr_div_2ui(double_, double_, 1, MPFR_RNDN);
    std::array<char, 256> buffer{};
    mpfr_snprintf(buffer.data(), buffer.size(), "%.160Re", double_);
    std::string text = buffer.data();
    text.insert(text.find('e'), extra);
    return text;
  }

  // The text read as a double (correctly rounded) and that double narrowed to single precision:
  // no value when the narrowed magnitude reaches 2^128, that is, when it overflows.
  std::optional<float> Read(const std::string& text) {
    char* end = nullptr;
    mpfr_strtofr(double_, text.c_str(), &end, 10, MPFR_RNDN);
    EXPECT_EQ(*end, '\0') << "MPFR did not read all of \"" << text << '"';
    if (mpfr_zero_p(double_)) {
      return mpfr_get_flt(double_, MPFR_RNDN);  // keeps the sign
    }
    if (mpfr_get_exp(double_) > -126) {  // at least 2^-126, the least normal float
      mpfr_set(single_, double_, MPFR_RNDN);
      if (mpfr_cmpabs(single_, limit_) >= 0) {
        return std::nullopt;
      }
      return mpfr_get_flt(single_, MPFR_RNDN);
    }
    // Below the normal range single precision keeps multiples of 2^-149: round x * 2^149 to an
    // integer, ties to even.
    mpfr_mul_2ui(scaled_, double_, 149, MPFR_RNDN);
    mpfr_rint(scaled_, scaled_, MPFR_RNDN);
    mpfr_div_2ui(scaled_, scaled_, 149, MPFR_RNDN);
    return mpfr_get_flt(scaled_, MPFR_RNDN);
  }

 private:
  mpfr_t double_{}, single_{}, scaled_{}, limit_{};
};

bool SameBits(std::optional<float> a, std::optional<float> b) {
  if (!a || !b) {
    return a.has_value() == b.has_value();
  }
  return std::bit_cast<std::uint32_t>(*a) == std::bit_cast<std::uint32_t>(*b);
}

std::string Show(std::optional<float> value) {
  return value ? Hex(*value) : "no value";
}

TEST(ExactDurationText, WritesWhatMpfrWritesForEveryKindOfFloat) {
  const std::uint64_t count = 30'000 * exact::Scale();
  Decimal decimal;
  Tally tally("Duration text written, random floats and neighbours of powers of ten");
  Draws draws(3);
  const auto check = [&](float value) {
    if (!std::isfinite(value)) {
      return;
    }
    const std::string expected = decimal.SixDigits(value);
    const std::string written = FormatDuration(value);
    tally.Record(written == expected,
                 Hex(value) + ": written \"" + written + "\", MPFR \"" + expected + '"');
  };
  for (std::uint64_t i = 0; i < count; ++i) {
    check(draws.FloatBits());
    check(draws.FloatLogUniform());
    // Where six-digit rounding carries into the next power of ten (999999.5 -> 1e+06) and where
    // the notation switches between fixed and exponent.
    const int power = static_cast<int>(draws.Below(84)) - 45;
    auto value = static_cast<float>(std::pow(10.0, power) * (1.0 - 5e-7));
    const auto steps = static_cast<int>(draws.Below(17));
    for (int s = 0; s < steps; ++s) {
      value = std::nextafter(value, std::numeric_limits<float>::infinity());
    }
    check(value);
  }
}

// A decimal text with a random sign, digits, point and exponent.
std::string RandomDecimal(Draws& draws) {
  std::string text;
  switch (draws.Below(3)) {
    case 0:
      text += '-';
      break;
    case 1:
      text += '+';
      break;
    default:
      break;
  }
  const std::uint32_t integerDigits = draws.Below(14);
  const std::uint32_t fractionDigits = draws.Below(14);
  for (std::uint32_t i = 0; i < integerDigits; ++i) {
    text += static_cast<char>('0' + draws.Below(10));
  }
  if (fractionDigits > 0 || draws.Coin()) {
    text += '.';
  }
  for (std::uint32_t i = 0; i < fractionDigits; ++i) {
    text += static_cast<char>('0' + draws.Below(10));
  }
  if (integerDigits + fractionDigits == 0) {
    text += static_cast<char>('0' + draws.Below(10));
  }
  if (draws.Coin()) {
    text += draws.Coin() ? 'e' : 'E';
    const int exponent = draws.Below(16) == 0 ? static_cast<int>(draws.Below(801)) - 400
                                              : static_cast<int>(draws.Below(101)) - 55;
    text += std::to_string(exponent);
  }
  return text;
}

TEST(ExactDurationText, ReadsDecimalTextsAsMpfrRoundsThem) {
  const std::uint64_t count = 30'000 * exact::Scale();
  Decimal decimal;
  Tally tally("Duration text read, random decimals and float midpoints");
  Draws draws(4);
  const auto check = [&](const std::string& text) {
    const std::optional<float> expected = decimal.Read(text);
    const std::optional<float> read = ParseDuration(text);
    tally.Record(SameBits(read, expected),
                 '"' + text + "\": read " + Show(read) + ", MPFR " + Show(expected));
  };
  for (std::uint64_t i = 0; i < count; ++i) {
    check(RandomDecimal(draws));
    // A tie between two floats goes to the even one; a text just above the tie but within a
    // double's precision of it reads as the tie too, since the text is read as a double first.
    float value = std::abs(draws.FloatLogUniform());
    if (value == std::numeric_limits<float>::max()) {
      value = std::nextafter(value, 0.0F);
    }
    check(decimal.Midpoint(value, ""));
    check(decimal.Midpoint(value, draws.Coin() ? "1" : "000000000000000000000000000001"));
  }
}

}  // namespace
