#include "core/text_forms.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

// The floating-point forms come from <charconv> where the standard library has it for floating
// point (libc++ before version 20 has not: WebAssembly's emscripten, for one), and otherwise from
// the C library's %g and strtod, which give the same digits and the same correctly rounded values.
// Defining QUELMIRE_TEXT_FORMS_C_LIBRARY chooses the second way anywhere, so that it is tested on
// every build machine.
#if !defined(__cpp_lib_to_chars) && !defined(QUELMIRE_TEXT_FORMS_C_LIBRARY)
#define QUELMIRE_TEXT_FORMS_C_LIBRARY 1
#endif
#if defined(QUELMIRE_TEXT_FORMS_C_LIBRARY)
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#endif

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

// "00" to "99": a number's digits are written two at a time from this table.
constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (std::size_t i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// The two digits of a number below 100.
const char* DigitPair(std::uint32_t value) {
  return &kDigitPairs[static_cast<std::size_t>(value) * 2];
}

// The number of decimal digits of a value, from 1 to 10.
std::size_t DecimalLength(std::uint32_t value) {
  if (value < 100'000) {
    return value < 100 ? (value < 10 ? 1 : 2) : value < 10'000 ? (value < 1'000 ? 3 : 4) : 5;
  }
  return value < 10'000'000      ? (value < 1'000'000 ? 6 : 7)
         : value < 1'000'000'000 ? (value < 100'000'000 ? 8 : 9)
                                 : 10;
}

// Four to eight digits and nothing else, eight bytes at a time: the text is loaded as two
// overlapping four-byte words into one little-endian word, its first digit in the top byte and
// '0's below its last; every byte is checked to be a digit, then the digits are combined in pairs,
// fours and eights by three multiplications. Only for a little-endian machine.
std::optional<std::uint32_t> ReadFourToEightDigits(std::string_view text) {
  std::uint32_t head = 0;
  std::uint32_t tail = 0;
  std::memcpy(&head, text.data(), sizeof head);
  std::memcpy(&tail, text.data() + text.size() - sizeof tail, sizeof tail);
  const auto padding = static_cast<unsigned>(8 - text.size()) * 8;  // bits below the text
  std::uint64_t word = head | (std::uint64_t{tail} << ((text.size() - 4) * 8));
  word = (word << padding) | (0x3030'3030'3030'3030ULL & ((std::uint64_t{1} << padding) - 1));
  constexpr std::uint64_t kHigh = 0xF0F0'F0F0'F0F0'F0F0ULL;
  if (((word & kHigh) | (((word + 0x0606'0606'0606'0606ULL) & kHigh) >> 4)) !=
      0x3333'3333'3333'3333ULL) {
    return std::nullopt;
  }
  word -= 0x3030'3030'3030'3030ULL;
  word = word * 10 + (word >> 8);  // each byte pair's upper byte: its two digits' value
  constexpr std::uint64_t kPairs = 0x0000'00FF'0000'00FFULL;
  word = ((word & kPairs) * (100 + (1'000'000ULL << 32)) +
          ((word >> 16) & kPairs) * (1 + (10'000ULL << 32))) >>
         32;
  return static_cast<std::uint32_t>(word);
}

// The common integer text, one to nine digits and nothing else, which cannot overflow, read
// directly; anything else gives no value here and goes through the full rule.
std::optional<std::uint32_t> ReadShortDigits(std::string_view text) {
  if (text.empty() || text.size() > 9) {
    return std::nullopt;
  }
  if (std::endian::native == std::endian::little && text.size() >= 4 && text.size() <= 8) {
    return ReadFourToEightDigits(text);
  }
  std::uint32_t value = 0;
  for (const char c : text) {
    const auto digit = static_cast<std::uint32_t>(static_cast<unsigned char>(c)) - '0';
    if (digit > 9) {
      return std::nullopt;
    }
    value = value * 10 + digit;
  }
  return value;
}

// The common decimal text, an optional sign and at most fifteen digits with digits on both sides
// of an optional point, read as a double; anything else gives no value here and goes through the
// full rule. The digits as an integer are below 2^53 and the power of ten is exact, so the one
// division gives the correctly rounded double, the value the full reading gives.
std::optional<double> ReadShortDecimal(std::string_view text) {
  static constexpr std::array<double, 16> kPowers = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                     1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  constexpr std::size_t kMaxDigits = 15;
  const char* c = text.data();
  const char* const end = c + text.size();
  const bool negative = c != end && *c == '-';
  if (c != end && (*c == '-' || *c == '+')) {
    ++c;
  }
  // At most sixteen digits, or fifteen and a point, so that the digits cannot overflow below.
  if (static_cast<std::size_t>(end - c) > kMaxDigits + 1) {
    return std::nullopt;
  }
  const char* const integer = c;
  std::uint64_t digits = 0;
  for (; c != end && IsDigit(*c); ++c) {
    digits = digits * 10 + static_cast<std::uint64_t>(*c - '0');
  }
  const auto integerDigits = static_cast<std::size_t>(c - integer);
  std::size_t fraction = 0;
  if (c != end && *c == '.' && integerDigits > 0) {
    const char* const fractionStart = ++c;
    for (; c != end && IsDigit(*c); ++c) {
      digits = digits * 10 + static_cast<std::uint64_t>(*c - '0');
    }
    fraction = static_cast<std::size_t>(c - fractionStart);
    if (fraction == 0) {
      return std::nullopt;
    }
  }
  if (c != end || integerDigits == 0 || integerDigits + fraction > kMaxDigits) {
    return std::nullopt;
  }
  const double value = static_cast<double>(digits) / kPowers[fraction];
  return negative ? -value : value;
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

// The six-digit text of a float from 1e-4 up to 999999, where %g writes fixed notation, by exact
// integer arithmetic: the float is m x 2^e with a 24-bit m and e from -37 to -4, so m x 10^(5-X),
// for the decimal exponent X from -4 to 5, fits in 64 bits, and the shift by -e that divides it
// rounds to six digits with ties to even as printf does. Writes the text at `out` and gives its
// end; other floats, and a value whose rounding carries it to 10^6, give null and write nothing.
char* WriteFixedSixDigits(char* out, float value) {
  const float magnitude = std::fabs(value);
  if (!(magnitude >= 1e-4F && magnitude <= 999999.0F)) {
    return nullptr;
  }
  std::uint32_t bits = 0;
  std::memcpy(&bits, &magnitude, sizeof bits);  // std::bit_cast, which libc++ 13 has not
  const std::uint64_t mantissa = (bits & 0x7F'FFFFU) | 0x80'0000U;
  const int shift = 150 - static_cast<int>(bits >> 23);  // -e
  static constexpr std::array<std::uint64_t, 10> kPowers = {
      1, 10, 100, 1'000, 10'000, 100'000, 1'000'000, 10'000'000, 100'000'000, 1'000'000'000};
  // The decimal exponent: the one whose scaled value, before rounding, has six integer digits.
  // log10(2) is about 1233 / 4096: this is the exponent or one below it.
  int exponent = ((static_cast<int>(bits >> 23) - 127) * 1233) >> 12;
  std::uint64_t scaled = 0;
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (exponent < -4 || exponent > 5) {
      return nullptr;
    }
    scaled = mantissa * kPowers[static_cast<std::size_t>(5 - exponent)];
    const std::uint64_t whole = scaled >> shift;
    if (whole < 100'000) {
      --exponent;
    } else if (whole >= 1'000'000) {
      ++exponent;
    } else {
      break;
    }
  }
  std::uint64_t digits = scaled >> shift;
  if (digits < 100'000 || digits >= 1'000'000) {
    return nullptr;
  }
  const std::uint64_t rest = scaled - (digits << shift);
  const std::uint64_t half = std::uint64_t{1} << (shift - 1);
  if (rest > half || (rest == half && (digits & 1U) != 0)) {
    ++digits;
  }
  if (digits == 1'000'000) {
    if (exponent == 5) {
      return nullptr;  // 999999.5 and up: %g switches to exponent notation
    }
    digits = 100'000;
    ++exponent;
  }
  std::array<char, 6> six{};  // from 100000 to 999999: three pairs of digits
  const auto sixDigits = static_cast<std::uint32_t>(digits);
  std::memcpy(six.data(), DigitPair(sixDigits / 10'000), 2);
  std::memcpy(six.data() + 2, DigitPair(sixDigits / 100 % 100), 2);
  std::memcpy(six.data() + 4, DigitPair(sixDigits % 100), 2);
  std::size_t significant = six.size();
  while (significant > 1 && six[significant - 1] == '0') {
    --significant;
  }
  char* end = out;  // at most "-0.000" and six digits
  const auto append = [&](const char* from, std::size_t count) {
    end = std::copy(from, from + count, end);
  };
  if (value < 0) {
    *end++ = '-';
  }
  if (exponent < 0) {
    append("0.000", static_cast<std::size_t>(1 - exponent));
    append(six.data(), significant);
  } else {
    const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
    append(six.data(), integerDigits);
    if (significant > integerDigits) {
      *end++ = '.';
      append(six.data() + integerDigits, significant - integerDigits);
    }
  }
  return end;
}

#if defined(QUELMIRE_TEXT_FORMS_C_LIBRARY)

// The C library writes and reads the decimal point of the user's locale; the forms always have a
// point, so this puts one in place of the other.
std::string ReplaceOnce(std::string_view text, std::string_view from, std::string_view to) {
  const std::size_t at = from == to ? std::string_view::npos : text.find(from);
  if (at == std::string_view::npos) {
    return std::string(text);
  }
  std::string result(text.substr(0, at));
  result += to;
  result += text.substr(at + from.size());
  return result;
}

std::string_view LocaleDecimalPoint() {
  const char* point = std::localeconv()->decimal_point;
  return point != nullptr && *point != '\0' ? point : ".";
}

std::string SixSignificantDigits(double value) {
  std::array<char, 64> buffer{};
  const int length = std::snprintf(buffer.data(), buffer.size(), "%.6g", value);
  return ReplaceOnce({buffer.data(), static_cast<std::size_t>(length)}, LocaleDecimalPoint(), ".");
}

// Reads digits with an optional point and exponent, already checked by ScanDecimal, as
// from_chars does: result_out_of_range where the value is beyond a double's range either way.
std::errc ReadDouble(std::string_view text, double& value) {
  const std::string copy = ReplaceOnce(text, ".", LocaleDecimalPoint());
  errno = 0;
  char* end = nullptr;
  value = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size()) {
    return std::errc::invalid_argument;
  }
  return errno == ERANGE ? std::errc::result_out_of_range : std::errc{};
}

#else

std::string SixSignificantDigits(double value) {
  std::array<char, 64> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::general, 6);
  return {buffer.data(), result.ptr};
}

std::errc ReadDouble(std::string_view text, double& value) {
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  if (error == std::errc{} && end != text.data() + text.size()) {
    return std::errc::invalid_argument;
  }
  return error;
}

#endif

}  // namespace

char* WriteUnsigned(char* out, std::uint32_t value) {
  char* const end = out + DecimalLength(value);
  char* at = end;
  while (value >= 100) {
    const std::uint32_t pair = value % 100;
    value /= 100;
    at -= 2;
    std::memcpy(at, DigitPair(pair), 2);
  }
  if (value >= 10) {
    std::memcpy(at - 2, DigitPair(value), 2);
  } else {
    at[-1] = static_cast<char>('0' + value);
  }
  return end;
}

std::string FormatUnsigned(std::uint32_t value) {
  std::array<char, kMaxUnsignedText> buffer{};
  return {buffer.data(), WriteUnsigned(buffer.data(), value)};
}

char* WriteDuration(char* out, float value) {
  if (char* end = WriteFixedSixDigits(out, value)) {
    return end;
  }
  const std::string text = SixSignificantDigits(static_cast<double>(value));
  return std::copy_n(text.data(), std::min(text.size(), kMaxDurationText), out);
}

std::string FormatDuration(float value) {
  std::array<char, kMaxDurationText> buffer{};
  return {buffer.data(), WriteDuration(buffer.data(), value)};
}

std::optional<std::uint32_t> ParseUnsigned(std::string_view text) {
  if (const auto value = ReadShortDigits(text)) {
    return value;
  }
  text = TrimBlanks(text);
  if (text.empty()) {
    return std::nullopt;
  }
  std::uint32_t value = 0;
  // An unsigned type's from_chars takes digits only, with no sign, and fails out of range.
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end) {
    return std::nullopt;
  }
  return value;
}

std::optional<float> ParseDuration(std::string_view text) {
  if (const auto value = ReadShortDecimal(text)) {
    return NarrowToFloat(*value);
  }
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
  const std::errc error = ReadDouble(text, magnitude);
  if (error == std::errc::result_out_of_range) {
    if (shape.leadingExponent >= 0) {
      return std::nullopt;  // beyond double, so beyond single precision
    }
    magnitude = 0.0;  // below the smallest double: it narrows to zero
  } else if (error != std::errc{}) {
    return std::nullopt;
  }
  return NarrowToFloat(negative ? -magnitude : magnitude);
}
