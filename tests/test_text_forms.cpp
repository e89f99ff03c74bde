// The text forms of the two kinds of number: what is written, what reads and what does not, and
// that neither direction follows the user's locale.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "comma_locale.h"
#include "core/text_forms.h"

namespace {

TEST(FormatUnsigned, WritesPlainDecimalDigits) {
  EXPECT_EQ(FormatUnsigned(0), "0");
  EXPECT_EQ(FormatUnsigned(7), "7");
  EXPECT_EQ(FormatUnsigned(75), "75");
  EXPECT_EQ(FormatUnsigned(4294967295U), "4294967295");
}

// Every length and each side of every power of ten, then a spread of values, against %u; and each
// written text reads back as its value.
TEST(FormatUnsigned, AgreesWithPrintfAtEveryLength) {
  std::vector<std::uint32_t> values = {0, 4294967295U};
  for (std::uint64_t ten = 1; ten <= 1'000'000'000; ten *= 10) {
    for (const std::uint64_t near : {ten - 1, ten, ten + 1, 2 * ten - 1, 9 * ten + 9}) {
      values.push_back(static_cast<std::uint32_t>(near));
    }
  }
  std::uint32_t state = 0x2545F491;
  for (int i = 0; i < 200'000; ++i) {
    state = state * 1664525U + 1013904223U;
    values.push_back(state >> (state % 32U));  // every magnitude equally often
  }
  int mismatches = 0;
  for (const std::uint32_t value : values) {
    std::array<char, 16> expected{};
    std::snprintf(expected.data(), expected.size(), "%u", static_cast<unsigned>(value));
    const std::string text = FormatUnsigned(value);
    if (text != expected.data() || ParseUnsigned(text) != std::optional<std::uint32_t>(value)) {
      if (++mismatches <= 5) {
        ADD_FAILURE() << value << " gives \"" << text << "\"";
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(FormatDuration, WritesSixSignificantDigitsInGeneralNotation) {
  const std::pair<float, const char*> cases[] = {
      {0.0F, "0"},
      {-0.0F, "-0"},
      {3.0F, "3"},
      {0.2F, "0.2"},
      {0.28F, "0.28"},
      {0.12F, "0.12"},
      {0.04F, "0.04"},
      {2621.44F, "2621.44"},
      {10000.04F, "10000"},
      {123456.0F, "123456"},
      {1234567.0F, "1.23457e+06"},
      {171798688.0F, "1.71799e+08"},
      {0.0001F, "0.0001"},
      {0.00001F, "1e-05"},
      {-1.5F, "-1.5"},
      {std::numeric_limits<float>::max(), "3.40282e+38"},
      {std::numeric_limits<float>::denorm_min(), "1.4013e-45"},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(FormatDuration(value), text) << "value " << value;
  }
}

TEST(ParseUnsigned, ReadsDigitsWithSurroundingBlanks) {
  const std::pair<const char*, std::uint32_t> cases[] = {
      {"0", 0},
      {"75", 75},
      {"007", 7},
      {"  12 ", 12},
      {"\t9\n", 9},
      {"999999999", 999999999},
      {"1000000000", 1000000000},
      {"4294967295", 4294967295U},
      {"0000000000000000000000004294967295", 4294967295U},
  };
  for (const auto& [text, value] : cases) {
    EXPECT_EQ(ParseUnsigned(text), std::optional<std::uint32_t>(value)) << '"' << text << '"';
  }
}

TEST(ParseUnsigned, RefusesAnythingElseWithoutWrapping) {
  const char* const cases[] = {
      "",
      " ",
      "-1",
      "+1",
      "4294967296",
      "99999999999999999999",
      "1 2",
      "0x10",
      "1.0",
      "1e3",
      "abc",
      "12a",
      "1/",
      ":1",
      "\xD9\xA3" /* Arabic-Indic three */,
      "\xEF\xBC\x91" /* fullwidth one */,
  };
  for (const char* text : cases) {
    EXPECT_EQ(ParseUnsigned(text), std::nullopt) << '"' << text << '"';
  }
}

// A text of up to `longest` bytes from a running pseudo-random state, mostly digits: in each text
// one byte in 16 to one in 5 (from `fewest` more in 16) is one of `others` instead.
std::string MixedText(std::uint32_t& state, std::uint32_t longest, std::uint32_t fewest,
                      std::string_view others) {
  state = state * 1664525U + 1013904223U;
  const std::size_t length = (state >> 8) % (longest + 1);
  const std::uint32_t oddOnes = fewest + (state >> 4) % 4U;  // in 16 bytes
  std::string text;
  for (std::size_t k = 0; k < length; ++k) {
    state = state * 1664525U + 1013904223U;
    const std::uint32_t pick = state >> 16;
    text += pick % 16U < oddOnes ? others[(pick >> 4) % others.size()]
                                 : static_cast<char>('0' + (pick >> 4) % 10U);
  }
  return text;
}

// The rule spelled out plainly: blanks trimmed, then one or more ASCII digits whose value fits.
std::optional<std::uint32_t> PlainUnsigned(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\n\r\v\f");
  if (first == std::string::npos) {
    return std::nullopt;
  }
  const std::string digits = text.substr(first, text.find_last_not_of(" \t\n\r\v\f") - first + 1);
  std::uint64_t value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    value = std::min<std::uint64_t>(value * 10 + static_cast<std::uint64_t>(c - '0'), 1ULL << 40);
  }
  if (value > 4294967295U) {
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

// Texts of every length to twelve, mostly digits, with blanks, signs, points, letters, bytes just
// outside the digits ('/' and ':') and high bytes mixed in, against the plain rule: the short
// paths for one to nine digits must give what the full reading gives.
TEST(ParseUnsigned, AgreesWithThePlainRuleOnMixedTexts) {
  constexpr std::string_view kOthers(" \t\n+-.ex/:\x80\xFF\0", 13);
  std::uint32_t state = 0x3C6EF372;
  int mismatches = 0;
  for (int i = 0; i < 400'000; ++i) {
    const std::string text = MixedText(state, 12, 0, kOthers);
    if (ParseUnsigned(text) != PlainUnsigned(text) && ++mismatches <= 5) {
      ADD_FAILURE() << '"' << text << "\" reads differently";
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(ParseDuration, ReadsDecimalNumbersNarrowedToSinglePrecision) {
  const std::pair<const char*, float> cases[] = {
      {"0", 0.0F},
      {"3", 3.0F},
      {"0.5", 0.5F},
      {".5", 0.5F},
      {"5.", 5.0F},
      {"+2.5", 2.5F},
      {"-2.5", -2.5F},
      {" 0.12\t", 0.12F},
      {"1e3", 1000.0F},
      {"1.71799E+08", 171799000.0F},
      {"2.5e-1", 0.25F},
      {"1e-50", 0.0F},
      {"1e-400", 0.0F},
      {"3.40282e+38", 3.40282e+38F},
      // Above the largest float but below the midpoint to infinity: rounds down to it.
      {"3.4028235e38", std::numeric_limits<float>::max()},
  };
  for (const auto& [text, value] : cases) {
    EXPECT_EQ(ParseDuration(text), std::optional<float>(value)) << '"' << text << '"';
  }
  EXPECT_TRUE(std::signbit(*ParseDuration("-0")));
}

// Decimals of one to seventeen digits with the point anywhere, signed and not, as tables hold
// them: each reads as strtod's correctly rounded double narrowed to single precision.
TEST(ParseDuration, AgreesWithStrtodOnShortDecimals) {
  std::uint64_t state = 0x9E3779B97F4A7C15ULL;
  int mismatches = 0;
  for (int i = 0; i < 300'000; ++i) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    const auto length = static_cast<std::size_t>(1 + state % 17);
    std::string text = std::to_string(state >> 8).substr(0, length);
    const auto point = static_cast<std::size_t>((state >> 40) % (text.size() + 1));
    if (point < text.size()) {
      text.insert(point, ".");
    }
    if ((state & 0x300U) == 0x100U) {
      text.insert(0, "-");
    } else if ((state & 0x300U) == 0x200U) {
      text.insert(0, "+");
    }
    const double expected = std::strtod(text.c_str(), nullptr);
    const std::optional<float> read = ParseDuration(text);
    if (read != std::optional<float>(static_cast<float>(expected)) ||
        std::signbit(*read) != std::signbit(expected)) {
      if (++mismatches <= 5) {
        ADD_FAILURE() << '"' << text << "\" reads as " << (read ? *read : NAN);
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// Short texts of digits, points, signs, exponents and other bytes, each read as it stands (where
// the short path may take it) and after a blank (which only the full rule takes): both readings
// must give the same float, bit for bit, or both none.
TEST(ParseDuration, ShortPathAgreesWithTheFullRuleOnMixedTexts) {
  constexpr std::string_view kOthers = "..-+e x/:,";
  const auto bitsOf = [](const std::optional<float>& value) {
    std::uint32_t bits = 0;
    if (value) {
      std::memcpy(&bits, &*value, sizeof bits);
    }
    return std::make_pair(value.has_value(), bits);
  };
  std::uint32_t state = 0x510E527F;
  int mismatches = 0;
  for (int i = 0; i < 400'000; ++i) {
    const std::string text = MixedText(state, 19, 1, kOthers);
    if (bitsOf(ParseDuration(text)) != bitsOf(ParseDuration(" " + text)) && ++mismatches <= 5) {
      ADD_FAILURE() << '"' << text << "\" reads differently after a blank";
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(ParseDuration, RefusesWhatIsNotAFiniteSinglePrecisionNumber) {
  const char* const cases[] = {
      "",     " ",        ".",        "-",     "+",      "e5",    "1e",
      "1e+",  "1.2.3",    "1,5",      "0x1p3", "nan",    "NAN",   "inf",
      "-inf", "infinity", "1e39",     "-1e39", "3.5e38", "1e400", "1e999999999999999999999",
      "1 2",  "--1",      "\xD9\xA3",
  };
  for (const char* text : cases) {
    EXPECT_EQ(ParseDuration(text), std::nullopt) << '"' << text << '"';
  }
}

TEST(ParseDuration, TakesVeryLongNumbers) {
  EXPECT_EQ(ParseDuration(std::string(100000, '0') + "1.5"), std::optional<float>(1.5F));
  EXPECT_EQ(ParseDuration("0." + std::string(100000, '0') + "1"), std::optional<float>(0.0F));
  EXPECT_EQ(ParseDuration("1" + std::string(100000, '0')), std::nullopt);
  EXPECT_EQ(ParseUnsigned(std::string(100000, '9')), std::nullopt);
}

// A German or French desktop writes 0,5; the calculator still writes and reads 0.5.
TEST(TextForms, IgnoreTheUsersLocale) {
  const char* chosen = UseCommaDecimalLocale();
  if (chosen == nullptr) {
    GTEST_SKIP() << "no comma-decimal locale is installed";
  }
  EXPECT_EQ(FormatDuration(0.5F), "0.5");
  EXPECT_EQ(ParseDuration("0.5"), std::optional<float>(0.5F));
  EXPECT_EQ(ParseDuration("0,5"), std::nullopt);
  std::setlocale(LC_ALL, "C");
}

}  // namespace

namespace {

// The C library's %g, in the C locale, is the reference for the Duration text. Compares a million
// floats, each made by `next` from a running pseudo-random state; non-finite ones are skipped.
template <typename Next>
void ExpectPrintfG(std::uint32_t state, Next next) {
  ASSERT_NE(std::setlocale(LC_NUMERIC, "C"), nullptr);
  int mismatches = 0;
  for (int i = 0; i < 1'000'000; ++i) {
    state = state * 1664525U + 1013904223U;
    const float value = next(state);
    if (!std::isfinite(value)) {
      continue;
    }
    std::array<char, 64> expected{};
    std::snprintf(expected.data(), expected.size(), "%g", static_cast<double>(value));
    if (FormatDuration(value) != expected.data() && ++mismatches <= 5) {
      ADD_FAILURE() << FormatDuration(value) << " != " << expected.data();
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// Bit patterns, covering every exponent.
TEST(FormatDuration, AgreesWithPrintfG) {
  ExpectPrintfG(0x12345678, [](std::uint32_t bits) {
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  });
}

// Floats made from short decimals, as the calculator mostly shows them, over every exponent a
// float has, subnormals included.
TEST(FormatDuration, AgreesWithPrintfGOnShortDecimals) {
  ExpectPrintfG(0x9E3779B9, [](std::uint32_t state) {
    const auto mantissa = static_cast<int>(state >> 8) % 1'000'000;
    const int exponent = static_cast<int>(state % 84U) - 45;
    const std::string text = std::to_string(mantissa) + "e" + std::to_string(exponent);
    return std::strtof(text.c_str(), nullptr) * ((state & 0x80U) != 0 ? -1.0F : 1.0F);
  });
}

// Every float from just below 1e-4 to just above 10^6 is equally likely, where the text is
// written in fixed notation and made by integer arithmetic; and floats within a few thousand units
// in the last place of each power of ten from 10^-5 to 10^6 and of 999999.5, where the six-digit
// rounding carries into the next digit or the notation changes.
TEST(FormatDuration, AgreesWithPrintfGAcrossTheFixedNotation) {
  const auto bitsOf = [](float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
  };
  const auto valueOf = [](std::uint32_t bits) {
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  };
  const std::uint32_t low = bitsOf(9e-5F);
  const std::uint32_t high = bitsOf(1.1e6F);
  ExpectPrintfG(0x2545F491,
                [&](std::uint32_t state) { return valueOf(low + state % (high - low)); });
  ExpectPrintfG(0x6A09E667, [&](std::uint32_t state) {
    const int power = static_cast<int>(state % 13U) - 5;  // 10^-5 to 10^6, and 999999.5 for 10^7
    const float centre = power == 7 ? 999999.5F : static_cast<float>(std::pow(10.0, power));
    const auto offset = static_cast<std::int32_t>((state >> 8) % 8193U) - 4096;
    return valueOf(static_cast<std::uint32_t>(static_cast<std::int32_t>(bitsOf(centre)) + offset)) *
           ((state & 0x10U) != 0 ? -1.0F : 1.0F);
  });
}

}  // namespace
