// Any bytes as the text of an integer field and of the Duration field.
//
// Both readers must never crash or trip a sanitizer, and whatever they read must be written back as
// a text that reads again (see fuzz_support.h). Each reader is also compared with an independent
// reading of the same text: the integer reader with a plain digit count, the Duration reader with
// the C library's strtod, which must agree on every plain decimal text, accepted or refused.
#include <cctype>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "core/text_forms.h"
#include "fuzz_support.h"

namespace {

using fuzz::Check;
using fuzz::Quoted;

// The C library's blanks, for the "C" locale the target runs in.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())) != 0) {
    text.remove_prefix(1);
  }
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())) != 0) {
    text.remove_suffix(1);
  }
  return text;
}

// Digits only, at most ten of them after the leading zeros, and no more than 4294967295.
std::optional<std::uint32_t> ReferenceUnsigned(std::string_view text) {
  text = Trim(text);
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  const std::size_t first = text.find_first_not_of('0');
  const std::string_view significant =
      first == std::string_view::npos ? std::string_view("0") : text.substr(first);
  if (significant.size() > 10) {
    return std::nullopt;
  }
  const unsigned long long value = std::strtoull(std::string(significant).c_str(), nullptr, 10);
  if (value > 4294967295ULL) {
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

void CheckUnsignedReader(std::string_view text) {
  const std::optional<std::uint32_t> read = ParseUnsigned(text);
  const std::optional<std::uint32_t> reference = ReferenceUnsigned(text);
  Check(read == reference, "the integer reader disagrees with a plain digit count", [&] {
    return Quoted(text) + ": read " + (read ? std::to_string(*read) : "nothing") + ", expected " +
           (reference ? std::to_string(*reference) : "nothing");
  });
  if (read) {
    fuzz::CheckUnsignedText(*read);
  }
}

// strtod's double narrowed to single precision as the hardware rounds it, or nothing when that
// overflows: magnitudes from the midpoint between the largest float and 2^128 on.
std::optional<float> Narrow(double value) {
  if (std::fabs(value) <= static_cast<double>(FLT_MAX)) {
    return static_cast<float>(value);
  }
  if (std::fabs(value) < 0x1.ffffffp+127) {
    return value < 0 ? -FLT_MAX : FLT_MAX;
  }
  return std::nullopt;
}

void CheckDurationReader(std::string_view text) {
  const std::optional<float> read = ParseDuration(text);
  if (read) {
    Check(std::isfinite(*read), "the Duration reader gives a value that is not finite",
          [&] { return Quoted(text) + " reads as " + fuzz::Describe(*read); });
    fuzz::CheckDurationText(*read);
  }

  // A Duration is spelt with digits, point, sign and exponent only; strtod reads more forms
  // (hexadecimal, infinity, NaN), none of which can be spelt with these characters.
  const std::string_view trimmed = Trim(text);
  if (trimmed.empty() || trimmed.find_first_not_of("0123456789.+-eE") != std::string_view::npos) {
    Check(!read, "the Duration reader accepts a text that is not a decimal number",
          [&] { return Quoted(text); });
    return;
  }
  const std::string plain(trimmed);
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(plain.c_str(), &end);
  const bool whole = end == plain.c_str() + plain.size();
  const std::optional<float> reference = whole ? Narrow(value) : std::nullopt;
  const bool agree = read.has_value() == reference.has_value() &&
                     (!read || fuzz::Bits(*read) == fuzz::Bits(*reference));
  Check(agree, "the Duration reader disagrees with strtod", [&] {
    return Quoted(text) + ": read " + (read ? fuzz::Describe(*read) : "nothing") + ", strtod " +
           (reference ? fuzz::Describe(*reference) : "nothing");
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckUnsignedReader(text);
  CheckDurationReader(text);
  return 0;
}
