// How the calculator's numbers are written into its fields and read back from them, and the two
// messages shown when a field does not read. Every part of the program that turns a value into
// text or text into a value calls these; none keeps a copy of the rules. The forms do not depend
// on the user's locale: the decimal separator is always a point.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Unsigned decimal digits without leading zeros: "0", "75", "4294967295".
std::string FormatUnsigned(std::uint32_t value);
// The same text written at `out`, which has room for kMaxUnsignedText characters; gives its end.
// For a writer that puts many values straight into a buffer of its own.
inline constexpr std::size_t kMaxUnsignedText = 10;  // "4294967295"
char* WriteUnsigned(char* out, std::uint32_t value);

// Six significant digits in general notation, as printf's %g writes the value: "3", "0.28",
// "2621.44", "1.71799e+08".
std::string FormatDuration(float value);
// The same text written at `out`, which has room for kMaxDurationText characters; gives its end.
inline constexpr std::size_t kMaxDurationText = 16;  // "-1.17549e-38" and "-0.000123456" are 12
char* WriteDuration(char* out, float value);

// ASCII digits, optionally surrounded by blanks, from 0 to 4294967295. Anything else, a sign or a
// larger number included, gives no value.
std::optional<std::uint32_t> ParseUnsigned(std::string_view text);

// A decimal number, optionally surrounded by blanks: an optional sign, digits with an optional
// point, an optional exponent. It is read as a double, then narrowed to single precision with
// rounding to nearest. NaN, infinity, hexadecimal forms and a value beyond single precision's range
// give no value; a value too small for single precision narrows to zero.
std::optional<float> ParseDuration(std::string_view text);

// The messages for a field that does not read, one for each kind of number.
inline constexpr std::string_view kUnsignedParseMessage =
    "Please enter a whole number from 0 to 4294967295.";
inline constexpr std::string_view kDurationParseMessage = "Please enter a number of seconds.";
