// The worked examples of the two conversions: inputs, the results worked out by hand, and where a
// case sets a trap, a note on what a wrong implementation would do. The core's tests check the
// core against them and the exact checks check the multiple-precision reference against them, so
// a case added here is checked both ways. How a case is run and compared is left to those tests.
#pragma once

#include <cstdint>
#include <limits>
#include <string_view>

namespace worked {

// Evaluate Damages: from Param, Min. Value and Max. Value to Duration, Damages and damage per
// second.
struct Damages {
  std::uint32_t param, minValue, maxValue;
  float duration;
  std::uint32_t damageMin, damageMax, dpsMin, dpsMax;
  std::string_view note;
};

inline constexpr Damages kDamages[] = {
    {75, 256, 512, 3.0F, 75, 150, 25, 50, ""},
    {5, 256, 512, 0.2F, 5, 10, 25, 50,
     "the divisor is the double 0.2000000000000000111, not the float 0.200000003 (24 / 49)"},
    {7, 256, 512, 0.28F, 7, 14, 24, 49,
     "7 x 0.04 is 0.28000000000000003 and 7 / that is 24.999999999999996"},
    {3, 256, 256, 0.12F, 3, 3, 25, 25,
     "3 x 0.04 is a tie between two doubles; ties to even takes the lower, and 3 / it exceeds 25"},
    {10, 300, 300, 0.4F, 11, 11, 27, 27,
     "the damages truncate first (11.71875 -> 11), then 11 / 0.4 = 27.5 truncates"},
    {125, 40, 80, 5.0F, 19, 39, 3, 7, ""},
    {1, 100, 255, 0.04F, 0, 0, 0, 0, ""},
    {1, 256, 256, 0.04F, 1, 1, 25, 25,
     "1 / 0.04 is just below 25 exactly, and rounds to 25 only in double"},
    {0, 1234, 5678, 0.0F, 0, 0, 0, 0, "zero ticks: nothing is divided"},
    {0, 4294967295U, 77, 0.0F, 0, 0, 0, 0, "zero ticks: nothing is divided"},
    {0, 4294967295U, 4294967295U, 0.0F, 0, 0, 0, 0, "zero ticks: nothing is divided"},
    {65536, 65536, 65537, 2621.44F, 0, 256, 0, 0, "the products wrap modulo 2^32 before the shift"},
    {4294967295U, 4294967295U, 1, 171798688.0F, 0, 16777215, 0, 0,
     "the products wrap modulo 2^32 before the shift; 16777215 is the largest damage"},
    {250001, 256, 256, 10000.04F, 250001, 250001, 24, 24, ""},
};

// Evaluate Parameters: from Duration and damage per second to Param, Min. Value and Max. Value.
struct Parameters {
  float duration;
  std::uint32_t dpsMin, dpsMax;
  std::uint32_t param, minValue, maxValue;
  std::string_view note;
};

inline constexpr float kFloatMax = std::numeric_limits<float>::max();

inline constexpr Parameters kParameters[] = {
    {3.0F, 25, 50, 75, 256, 512, ""},
    {0.28F, 24, 49, 7, 219, 475, ""},
    {0.12F, 25, 25, 2, 256, 256, "0.12 is held as 0.119999997 and 25 x that truncates to 2, not 3"},
    {0.4F, 27, 27, 10, 256, 256, ""},
    {5.0F, 3, 7, 125, 30, 71, ""},
    {171798704.0F, 1, 1, 304, 3390773, 3390773,
     "25 x Duration keeps its low 32 bits; the total x 256 wraps before the division"},
    {0.04F, 7, 9, 0, 0, 0, "0.0399999991 x 25 truncates to zero ticks: nothing is divided"},
    {0.04F, 9, 9, 0, 0, 0, "0.0399999991 x 25 truncates to zero ticks: nothing is divided"},
    {0.0F, 7, 9, 0, 0, 0, "zero ticks: nothing is divided"},
    {0.5F, 3, 3, 12, 21, 21, "12.5 ticks truncate to 12, trunc(1.5) = 1, and 256 / 12 = 21"},
    {1.0F, 0, 1, 25, 0, 10, ""},
    {-1.0F, 5, 5, 4294967271U, 0, 0,
     "negative durations wrap: trunc(-25) is 4294967271 ticks, and trunc(-5) x 256 wraps too"},
    {-0.5F, 0, 0, 4294967284U, 0, 0,
     "negative durations wrap: trunc(-12.5) = -12 is 4294967284 ticks"},
    {1e10F, 4294967295U, 3, 891896832, 0, 0, "a product of 2^63 or more converts to 0"},
    {kFloatMax, 1, 1, 0, 0, 0, "a product of 2^63 or more converts to 0"},
    {-kFloatMax, 1, 1, 0, 0, 0, "a product of 2^63 or more converts to 0"},
};

}  // namespace worked
