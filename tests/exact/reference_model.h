// A second, independent model of the two conversions, in multiple precision (MPFR). Each floating
// step is carried out at the precision of the type the calculator uses for it (53 bits for a
// double, 24 for the single-precision Duration), rounded to nearest with ties to even, and each
// float-to-integer step truncates exactly toward zero and keeps the low 32 bits. Integer steps use
// 64-bit products reduced modulo 2^32. It shares no code with the core, so an agreement between
// the two on an input is a proof of that input's result, not a restatement of it.
#pragma once

#include <cstdint>  // before mpfr.h, which declares its intmax_t functions only after it

#include <mpfr.h>

struct ReferenceDamages {
  float duration;
  std::uint32_t damageMin, damageMax, dpsMin, dpsMax;
};

struct ReferenceParameters {
  std::uint32_t param, minValue, maxValue;
};

class ReferenceModel {
 public:
  ReferenceModel();
  ~ReferenceModel();
  ReferenceModel(const ReferenceModel&) = delete;
  ReferenceModel& operator=(const ReferenceModel&) = delete;

  ReferenceDamages Damages(std::uint32_t param, std::uint32_t minValue, std::uint32_t maxValue);
  ReferenceParameters Parameters(float duration, std::uint32_t dpsMin, std::uint32_t dpsMax);

  // Truncation toward zero, low 32 bits kept. NaN and magnitudes of 2^63 or more give 0, the
  // choice the calculator makes where no 64-bit integer holds the truncated value.
  std::uint32_t TruncateLow32(mpfr_srcptr value);

 private:
  std::uint32_t DpsFromDamage(std::uint32_t damage);
  std::uint32_t ValuePerTick(std::uint32_t dps, std::uint32_t param);

  mpfr_t secondsPerTick_{};  // the double nearest to 0.04
  mpfr_t ticksPerSecond_{};  // 25
  mpfr_t twoTo63_{};
  mpfr_t seconds_{};   // 53 bits
  mpfr_t single_{};    // 24 bits
  mpfr_t duration_{};  // 53 bits, the widened single-precision Duration
  mpfr_t operand_{};   // 53 bits
  mpfr_t result_{};    // 53 bits
};
