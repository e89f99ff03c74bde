#include "reference_model.h"

namespace {

constexpr mpfr_prec_t kDouble = 53;
constexpr mpfr_prec_t kSingle = 24;

// The product of two 32-bit values modulo 2^32, worked in 64 bits.
std::uint32_t WrappingProduct(std::uint32_t a, std::uint32_t b) {
  return static_cast<std::uint32_t>((std::uint64_t{a} * std::uint64_t{b}) & 0xFFFF'FFFFU);
}

}  // namespace

// No step leaves the normal range of its type: seconds lie between 0.04 and 2^28, and the largest
// product, FLT_MAX times 2^32 - 1, is far below DBL_MAX, while the smallest non-zero one, the least
// subnormal float times 1, is far above DBL_MIN. MPFR's wide exponent range therefore rounds
// exactly as the hardware types do, with no subnormal or overflow handling needed.
ReferenceModel::ReferenceModel() {
  mpfr_inits2(kDouble, secondsPerTick_, ticksPerSecond_, twoTo63_, seconds_, duration_, operand_,
              result_, static_cast<mpfr_ptr>(nullptr));
  mpfr_init2(single_, kSingle);
  mpfr_set_str(secondsPerTick_, "0.04", 10, MPFR_RNDN);
  mpfr_set_ui(ticksPerSecond_, 25, MPFR_RNDN);
  mpfr_set_ui_2exp(twoTo63_, 1, 63, MPFR_RNDN);
}

ReferenceModel::~ReferenceModel() {
  mpfr_clears(secondsPerTick_, ticksPerSecond_, twoTo63_, seconds_, duration_, operand_, result_,
              single_, static_cast<mpfr_ptr>(nullptr));
  mpfr_free_cache();
}

std::uint32_t ReferenceModel::TruncateLow32(mpfr_srcptr value) {
  if (mpfr_nan_p(value) || mpfr_cmpabs(value, twoTo63_) >= 0) {
    return 0;
  }
  // Below 2^63 the truncated value fits a 64-bit integer exactly; its two's-complement low 32 bits
  // are its residue modulo 2^32, negative values included.
  const std::intmax_t truncated = mpfr_get_sj(value, MPFR_RNDZ);
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(truncated) & 0xFFFF'FFFFU);
}

std::uint32_t ReferenceModel::DpsFromDamage(std::uint32_t damage) {
  mpfr_set_ui(operand_, damage, MPFR_RNDN);
  mpfr_div(result_, operand_, seconds_, MPFR_RNDN);
  return TruncateLow32(result_);
}

ReferenceDamages ReferenceModel::Damages(std::uint32_t param, std::uint32_t minValue,
                                         std::uint32_t maxValue) {
  ReferenceDamages out{};
  mpfr_set_ui(operand_, param, MPFR_RNDN);
  mpfr_mul(seconds_, operand_, secondsPerTick_, MPFR_RNDN);
  mpfr_set(single_, seconds_, MPFR_RNDN);
  out.duration = mpfr_get_flt(single_, MPFR_RNDN);  // exact: single_ holds 24 bits
  out.damageMin = WrappingProduct(param, minValue) >> 8;
  out.damageMax = WrappingProduct(param, maxValue) >> 8;
  if (!mpfr_zero_p(seconds_)) {
    out.dpsMin = DpsFromDamage(out.damageMin);
    out.dpsMax = DpsFromDamage(out.damageMax);
  }
  return out;
}

std::uint32_t ReferenceModel::ValuePerTick(std::uint32_t dps, std::uint32_t param) {
  mpfr_set_ui(operand_, dps, MPFR_RNDN);
  mpfr_mul(result_, operand_, duration_, MPFR_RNDN);
  const std::uint32_t total = TruncateLow32(result_);
  return WrappingProduct(total, 256) / param;
}

ReferenceParameters ReferenceModel::Parameters(float duration, std::uint32_t dpsMin,
                                               std::uint32_t dpsMax) {
  ReferenceParameters out{};
  mpfr_set_flt(duration_, duration, MPFR_RNDN);  // exact, NaN and infinities included
  mpfr_mul(result_, duration_, ticksPerSecond_, MPFR_RNDN);
  out.param = TruncateLow32(result_);
  if (out.param != 0) {
    out.minValue = ValuePerTick(dpsMin, out.param);
    out.maxValue = ValuePerTick(dpsMax, out.param);
  }
  return out;
}
