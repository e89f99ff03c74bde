// What both fuzz targets share: reporting a broken invariant, and the properties of the Duration
// text that hold for every float and for the Durations Evaluate Damages writes.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "core/poison.h"
#include "core/text_forms.h"

namespace fuzz {

// Prints what broke and on which text, then aborts so that libFuzzer keeps the input.
[[noreturn]] inline void Fail(std::string_view what, std::string_view detail) {
  std::fprintf(stderr, "\nINVARIANT BROKEN: %.*s\n  %.*s\n", static_cast<int>(what.size()),
               what.data(), static_cast<int>(detail.size()), detail.data());
  std::abort();
}

// `detail` makes the description of the failure; it is called only when the invariant is broken,
// which keeps the checks cheap enough to run on every input.
template <typename Detail>
void Check(bool holds, std::string_view what, Detail&& detail) {
  if (!holds) {
    Fail(what, std::string(detail()));
  }
}

inline std::uint32_t Bits(float value) {
  return std::bit_cast<std::uint32_t>(value);
}

inline std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F || c == '"' || c == '\\') {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(byte));
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + '"';
}

inline std::string Describe(float value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.9g (0x%08X)", static_cast<double>(value),
                static_cast<unsigned>(Bits(value)));
  return buffer;
}

// Whether Evaluate Damages writes this Duration for some Param below 250,000 (under 10,000
// seconds). Such a Duration's text must read back to the very same float.
inline bool IsWrittenDurationBelow10000(float value) {
  if (!(value >= 0.0F && value < 10000.0F)) {
    return false;
  }
  EffectValues v;
  v.m_dwParam = static_cast<std::uint32_t>(std::lround(static_cast<double>(value) * 25.0));
  EvaluateDamages(v);
  return Bits(v.m_fDuration) == Bits(value);
}

// The text written for a Duration reads again; reading and writing it once more gives the same
// text; what it reads as lies within half a unit of the sixth significant digit of the value
// (plus the float rounding of the text); and a Duration written by Evaluate Damages below 10,000
// seconds reads back to itself. Returns the value read.
inline float CheckDurationText(float value) {
  const std::string text = FormatDuration(value);
  const std::optional<float> back = ParseDuration(text);
  Check(back.has_value(), "a written Duration text does not read",
        [&] { return Describe(value) + " is written as " + Quoted(text); });
  Check(FormatDuration(*back) == text,
        "a written Duration text changes when read and written again", [&] {
          return Describe(value) + " -> " + Quoted(text) + " -> " + Describe(*back) + " -> " +
                 Quoted(FormatDuration(*back));
        });
  const double error = std::fabs(static_cast<double>(*back) - static_cast<double>(value));
  Check(error <= 5.1e-6 * std::fabs(static_cast<double>(value)) + 1.5e-45,
        "a written Duration text reads back too far from the value",
        [&] { return Describe(value) + " -> " + Quoted(text) + " -> " + Describe(*back); });
  if (IsWrittenDurationBelow10000(value)) {
    Check(Bits(*back) == Bits(value),
          "a written Duration below 10,000 s does not read back exactly",
          [&] { return Describe(value) + " -> " + Quoted(text) + " -> " + Describe(*back); });
  }
  return *back;
}

// The text written for an integer is plain digits without leading zeros and reads back to it.
inline void CheckUnsignedText(std::uint32_t value) {
  const std::string text = FormatUnsigned(value);
  bool digits = !text.empty() && (text.size() == 1 || text.front() != '0');
  for (const char c : text) {
    digits = digits && c >= '0' && c <= '9';
  }
  Check(digits, "an integer is not written as plain digits",
        [&] { return std::to_string(value) + " is written as " + Quoted(text); });
  const std::optional<std::uint32_t> back = ParseUnsigned(text);
  Check(back == value, "a written integer text does not read back to the same value",
        [&] { return std::to_string(value) + " is written as " + Quoted(text); });
}

}  // namespace fuzz
