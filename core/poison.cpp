#include "core/poison.h"

#include <cfloat>
#include <limits>

// Every result rests on IEEE binary64 arithmetic, each operation rounded to its type. A build that
// evaluates wider (x87 extended precision) or that licenses the compiler to reassociate gives other
// numbers, so it must not compile.
static_assert(std::numeric_limits<double>::is_iec559 && std::numeric_limits<float>::is_iec559,
              "IEEE 754 binary64 and binary32 are required");
// On 32-bit x86 the compiler's default is the x87 unit; evaluating in the own type must come from
// the SSE2 arithmetic the build asks for, so that is checked first and by name.
#if defined(__i386__) && !defined(__SSE2_MATH__)
#error "32-bit x86 must compute floating point in SSE2, not x87: build with -msse2 -mfpmath=sse"
#endif
static_assert(FLT_EVAL_METHOD == 0,
              "floating-point expressions must be evaluated in their own type (use SSE2 math)");
#if defined(__FAST_MATH__)
#error "fast-math changes the results; build without -ffast-math"
#endif

std::uint32_t TruncateToUInt32(double value) {
  constexpr double kTwoTo63 = 9223372036854775808.0;
  if (!(value > -kTwoTo63 && value < kTwoTo63)) {
    return 0;  // NaN, or beyond any 64-bit integer
  }
  return static_cast<std::uint32_t>(static_cast<std::int64_t>(value));
}

void EvaluateDamages(EffectValues& values) {
  const double seconds = static_cast<double>(values.m_dwParam) * SECONDS_PER_TICK;
  values.m_fDuration = static_cast<float>(seconds);
  values.m_dwDamageMin = (values.m_dwParam * values.m_dwMinValue) >> FRACTION_BITS;
  values.m_dwDamageMax = (values.m_dwParam * values.m_dwMaxValue) >> FRACTION_BITS;
  if (seconds == 0.0) {
    values.m_dwDpsMin = 0;
    values.m_dwDpsMax = 0;
    return;
  }
  values.m_dwDpsMin = TruncateToUInt32(static_cast<double>(values.m_dwDamageMin) / seconds);
  values.m_dwDpsMax = TruncateToUInt32(static_cast<double>(values.m_dwDamageMax) / seconds);
}

namespace {

// Damage units per tick for a damage-per-second bound over the effect's Duration and Param.
std::uint32_t ValuePerTick(std::uint32_t dps, float duration, std::uint32_t param) {
  const std::uint32_t total =
      TruncateToUInt32(static_cast<double>(dps) * static_cast<double>(duration));
  return (total << FRACTION_BITS) / param;
}

}  // namespace

void EvaluateParameters(EffectValues& values) {
  values.m_dwParam = TruncateToUInt32(static_cast<double>(values.m_fDuration) *
                                      static_cast<double>(TICKS_PER_SECOND));
  if (values.m_dwParam == 0) {
    values.m_dwMinValue = 0;
    values.m_dwMaxValue = 0;
    return;
  }
  values.m_dwMinValue = ValuePerTick(values.m_dwDpsMin, values.m_fDuration, values.m_dwParam);
  values.m_dwMaxValue = ValuePerTick(values.m_dwDpsMax, values.m_fDuration, values.m_dwParam);
}
