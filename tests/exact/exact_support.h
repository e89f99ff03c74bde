// What the exact checks share: a reproducible stream of inputs drawn across every magnitude, the
// comparison of the core's results with the reference model's bit for bit, and a tally that
// reports the first disagreements and how many inputs were compared.
//
// The stream starts from a fixed seed, printed with each test's tally. QUELMIRE_EXACT_SEED sets
// another seed and QUELMIRE_EXACT_SCALE multiplies the number of random draws, for longer runs:
//   QUELMIRE_EXACT_SEED=12345 QUELMIRE_EXACT_SCALE=50 build/release/tests/exact/exact_tests
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/poison.h"
#include "reference_model.h"

namespace exact {

inline std::uint64_t EnvNumber(const char* name, std::uint64_t fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : fallback;
}

inline std::uint64_t Seed() {
  return EnvNumber("QUELMIRE_EXACT_SEED", 20240611);
}
inline std::uint64_t Scale() {
  return EnvNumber("QUELMIRE_EXACT_SCALE", 1);
}

// Raw 64-bit draws shaped into the families of inputs the checks need. The shaping uses only the
// generator's bits, so a seed gives the same inputs with any standard library.
class Draws {
 public:
  explicit Draws(std::uint64_t streamId) : engine_(Seed() ^ (streamId * 0x9E3779B97F4A7C15ULL)) {}

  std::uint64_t Bits() { return engine_(); }
  std::uint32_t Uniform() { return static_cast<std::uint32_t>(engine_() >> 32); }
  std::uint32_t Below(std::uint32_t bound) {
    return static_cast<std::uint32_t>((engine_() >> 32) * bound >> 32);
  }
  bool Coin() { return (engine_() >> 63) != 0; }

  // Every bit length from 0 to 32 equally likely, then uniform within it: as many draws near 10
  // as near 10^9.
  std::uint32_t LogUniform() {
    const std::uint32_t length = Below(33);
    if (length == 0) {
      return 0;
    }
    const std::uint32_t top = 1U << (length - 1);
    return top | (Uniform() & (top - 1));
  }

  // Small values, where most hand-typed inputs lie.
  std::uint32_t Small() { return Below(2000); }

  // An integer from one of the three families above.
  std::uint32_t AnyInteger() {
    switch (Below(3)) {
      case 0:
        return Uniform();
      case 1:
        return LogUniform();
      default:
        return Small();
    }
  }

  // Any 32-bit pattern: NaNs, infinities, subnormals and both signs included.
  float FloatBits() { return std::bit_cast<float>(Uniform()); }

  // A finite float whose binary exponent is uniform over the whole range, with either sign.
  float FloatLogUniform() {
    const std::uint32_t exponent = Below(255);  // 0 (subnormal) to 254
    const std::uint32_t mantissa = Uniform() & 0x7F'FFFFU;
    const std::uint32_t sign = Below(8) == 0 ? 0x8000'0000U : 0;
    return std::bit_cast<float>(sign | (exponent << 23) | mantissa);
  }

  // A float within a few units in the last place of a whole number of ticks, k / 25 seconds, where
  // the truncation of 25 x Duration changes.
  float NearTickBoundary() {
    const std::uint32_t ticks = LogUniform();
    auto value = static_cast<float>(static_cast<double>(ticks) / 25.0);
    const int steps = static_cast<int>(Below(9)) - 4;
    for (int i = 0; i < steps; ++i) {
      value = std::nextafter(value, std::numeric_limits<float>::infinity());
    }
    for (int i = 0; i > steps; --i) {
      value = std::nextafter(value, -std::numeric_limits<float>::infinity());
    }
    return value;
  }

 private:
  std::mt19937_64 engine_;
};

inline std::string Hex(float value) {
  std::ostringstream out;
  out.precision(9);
  out << value << " (0x" << std::hex << std::bit_cast<std::uint32_t>(value) << ')';
  return out.str();
}

// Counts the inputs compared and the disagreements, reports the first few in full and the totals
// at the end of the test.
class Tally {
 public:
  explicit Tally(std::string what) : what_(std::move(what)) {}
  Tally(const Tally&) = delete;
  Tally& operator=(const Tally&) = delete;
  ~Tally() {
    std::cout << "[ exact    ] " << what_ << ": " << compared_ << " inputs compared, "
              << mismatches_ << " disagreements, seed " << Seed() << '\n';
    EXPECT_EQ(mismatches_, 0U) << what_ << ": the core and the reference model disagree";
  }

  void Record(bool agree, const std::string& detail) {
    ++compared_;
    if (!agree && ++mismatches_ <= kReported) {
      ADD_FAILURE() << what_ << ": " << detail;
    }
  }

  std::uint64_t Compared() const { return compared_; }

 private:
  static constexpr std::uint64_t kReported = 10;
  std::string what_;
  std::uint64_t compared_ = 0;
  std::uint64_t mismatches_ = 0;
};

// Evaluate Damages by the core and by the model on one input.
inline void CompareDamages(ReferenceModel& model, Tally& tally, std::uint32_t param,
                           std::uint32_t minValue, std::uint32_t maxValue) {
  EffectValues v;
  v.m_dwParam = param;
  v.m_dwMinValue = minValue;
  v.m_dwMaxValue = maxValue;
  EvaluateDamages(v);
  const ReferenceDamages r = model.Damages(param, minValue, maxValue);
  const bool agree =
      std::bit_cast<std::uint32_t>(v.m_fDuration) == std::bit_cast<std::uint32_t>(r.duration) &&
      v.m_dwDamageMin == r.damageMin && v.m_dwDamageMax == r.damageMax &&
      v.m_dwDpsMin == r.dpsMin && v.m_dwDpsMax == r.dpsMax;
  if (agree) {
    tally.Record(true, {});
    return;
  }
  std::ostringstream detail;
  detail << "Param " << param << ", Min " << minValue << ", Max " << maxValue << ": core gives "
         << Hex(v.m_fDuration) << ", " << v.m_dwDamageMin << "/" << v.m_dwDamageMax << ", "
         << v.m_dwDpsMin << "/" << v.m_dwDpsMax << "; model gives " << Hex(r.duration) << ", "
         << r.damageMin << "/" << r.damageMax << ", " << r.dpsMin << "/" << r.dpsMax;
  tally.Record(false, detail.str());
}

// Evaluate Parameters by the core and by the model on one input.
inline void CompareParameters(ReferenceModel& model, Tally& tally, float duration,
                              std::uint32_t dpsMin, std::uint32_t dpsMax) {
  EffectValues v;
  v.m_fDuration = duration;
  v.m_dwDpsMin = dpsMin;
  v.m_dwDpsMax = dpsMax;
  EvaluateParameters(v);
  const ReferenceParameters r = model.Parameters(duration, dpsMin, dpsMax);
  const bool agree =
      v.m_dwParam == r.param && v.m_dwMinValue == r.minValue && v.m_dwMaxValue == r.maxValue;
  if (agree) {
    tally.Record(true, {});
    return;
  }
  std::ostringstream detail;
  detail << "Duration " << Hex(duration) << ", DPS " << dpsMin << "/" << dpsMax << ": core gives "
         << v.m_dwParam << ", " << v.m_dwMinValue << "/" << v.m_dwMaxValue << "; model gives "
         << r.param << ", " << r.minValue << "/" << r.maxValue;
  tally.Record(false, detail.str());
}

// Integers where the arithmetic changes behaviour: zero and one, the worked examples, the powers of
// two around the 8-bit shift, the 2^24 bound of the damages, 2^31 and 2^32, each with neighbours.
inline std::vector<std::uint32_t> EdgeIntegers() {
  std::vector<std::uint32_t> values = {
      0,   1,   2,    3,      5,      7,      10,      12,        24,        25,  26,
      40,  75,  80,   100,    125,    219,    250,     255,       256,       257, 300,
      475, 512, 1000, 249999, 250000, 250001, 3390773, 171798704, 1000000000};
  for (const unsigned shift : {8U, 16U, 24U, 31U}) {
    const std::uint32_t power = 1U << shift;
    values.insert(values.end(), {power - 1, power, power + 1});
  }
  values.insert(values.end(), {4294967294U, 4294967295U});
  return values;
}

// Durations where the arithmetic changes behaviour: zeros of both signs, the worked examples, the
// neighbours of the 2^32 and 2^63 limits of 25 x Duration and of DPS x Duration, the ends of the
// float range, infinities and NaN.
inline std::vector<float> EdgeDurations() {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  std::vector<float> centres = {0.04F,
                                0.12F,
                                0.2F,
                                0.28F,
                                0.4F,
                                0.5F,
                                1.0F,
                                3.0F,
                                5.0F,
                                2621.44F,
                                10000.0F,
                                171798704.0F,
                                4294967296.0F / 25.0F,           // 25 x Duration = 2^32
                                9223372036854775808.0F / 25.0F,  // 25 x Duration = 2^63
                                2147483648.0F,
                                4294967296.0F,  // DPS x Duration near 2^63
                                std::numeric_limits<float>::min(),
                                std::numeric_limits<float>::max()};
  std::vector<float> values = {0.0F,
                               -0.0F,
                               kInf,
                               -kInf,
                               std::numeric_limits<float>::quiet_NaN(),
                               std::numeric_limits<float>::denorm_min(),
                               -0.5F,
                               -1.0F};
  for (const float centre : centres) {
    for (const float v : {std::nextafter(centre, 0.0F), centre, std::nextafter(centre, kInf)}) {
      values.insert(values.end(), {v, -v});
    }
  }
  return values;
}

}  // namespace exact
