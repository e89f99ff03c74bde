// The eight calculator values and the two conversions between a poison effect's internal
// parameters (ticks, damage units per tick) and what a player sees (points, seconds, points per
// second). Pure arithmetic: no window, no allocation, no failure. Reading and writing the values as
// text is left to the field exchange.
#pragma once

#include <cstdint>

struct EffectValues {
  std::uint32_t m_dwDamageMax = 0;  // total damage, upper bound, whole points
  std::uint32_t m_dwDamageMin = 0;  // total damage, lower bound, whole points
  float m_fDuration = 0.0F;         // length of the effect, seconds
  std::uint32_t m_dwDpsMin = 0;     // damage per second, lower bound, whole points
  std::uint32_t m_dwDpsMax = 0;     // damage per second, upper bound, whole points
  std::uint32_t m_dwMinValue = 0;   // damage per tick, lower bound, 1/256 point
  std::uint32_t m_dwMaxValue = 0;   // damage per tick, upper bound, 1/256 point
  std::uint32_t m_dwParam = 0;      // length of the effect, ticks

  friend bool operator==(const EffectValues&, const EffectValues&) = default;
};

inline constexpr double SECONDS_PER_TICK = 0.04;
inline constexpr float TICKS_PER_SECOND = 25.0F;
inline constexpr unsigned FRACTION_BITS = 8;

// Param, Min. Value and Max. Value in; Duration, Damages and damage per second out.
void EvaluateDamages(EffectValues& values);

// Duration and damage per second in; Param, Min. Value and Max. Value out. Damages stay as they
// are.
void EvaluateParameters(EffectValues& values);

// The game's float-to-integer conversion: truncation toward zero, keeping the low 32 bits of the
// truncated integer, so negative and large results wrap modulo 2^32. NaN and magnitudes from 2^63
// on, where no 64-bit integer holds the truncated value, give 0.
std::uint32_t TruncateToUInt32(double value);
