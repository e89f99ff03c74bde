// The two conversions against hand-worked cases: the rounding traps of double arithmetic, the
// wrap-around of 32-bit products and conversions, the zero guards, and the fields each conversion
// must leave alone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "poison.h"

namespace {

struct DamagesCase {
  std::uint32_t param, minValue, maxValue;
  float duration;
  std::uint32_t damageMin, damageMax, dpsMin, dpsMax;
};

class EvaluateDamagesTest : public testing::TestWithParam<DamagesCase> {};

TEST_P(EvaluateDamagesTest, GivesTheGamesNumbers) {
  const DamagesCase& c = GetParam();
  EffectValues v;
  v.m_dwParam = c.param;
  v.m_dwMinValue = c.minValue;
  v.m_dwMaxValue = c.maxValue;
  EvaluateDamages(v);
  EXPECT_EQ(v.m_fDuration, c.duration);
  EXPECT_EQ(v.m_dwDamageMin, c.damageMin);
  EXPECT_EQ(v.m_dwDamageMax, c.damageMax);
  EXPECT_EQ(v.m_dwDpsMin, c.dpsMin);
  EXPECT_EQ(v.m_dwDpsMax, c.dpsMax);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EvaluateDamagesTest,
    testing::Values(
        DamagesCase{75, 256, 512, 3.0F, 75, 150, 25, 50},
        // The divisor is the double 0.2000000000000000111, not the float 0.200000003 (24 / 49).
        DamagesCase{5, 256, 512, 0.2F, 5, 10, 25, 50},
        // 7 * 0.04 is 0.28000000000000003 and 7 / that is 24.999999999999996.
        DamagesCase{7, 256, 512, 0.28F, 7, 14, 24, 49},
        // 3 * 0.04 is a tie between two doubles; ties to even takes the lower, 3 / it exceeds 25.
        DamagesCase{3, 256, 256, 0.12F, 3, 3, 25, 25},
        // Damages truncate first (11.71875 -> 11), then 11 / 0.4 = 27.5 truncates.
        DamagesCase{10, 300, 300, 0.4F, 11, 11, 27, 27},
        DamagesCase{125, 40, 80, 5.0F, 19, 39, 3, 7}, DamagesCase{1, 100, 255, 0.04F, 0, 0, 0, 0},
        // 1 / 0.04 is just below 25 exactly, and rounds to 25 only in double.
        DamagesCase{1, 256, 256, 0.04F, 1, 1, 25, 25},
        // Zero ticks: nothing is divided.
        DamagesCase{0, 1234, 5678, 0.0F, 0, 0, 0, 0},
        DamagesCase{0, 4294967295U, 4294967295U, 0.0F, 0, 0, 0, 0},
        // Products wrap modulo 2^32 before the shift.
        DamagesCase{65536, 65536, 65537, 2621.44F, 0, 256, 0, 0},
        DamagesCase{4294967295U, 4294967295U, 1, 171798688.0F, 0, 16777215, 0, 0},
        DamagesCase{250001, 256, 256, 10000.04F, 250001, 250001, 24, 24}));

struct ParametersCase {
  float duration;
  std::uint32_t dpsMin, dpsMax;
  std::uint32_t param, minValue, maxValue;
};

class EvaluateParametersTest : public testing::TestWithParam<ParametersCase> {};

TEST_P(EvaluateParametersTest, GivesTheGamesNumbers) {
  const ParametersCase& c = GetParam();
  EffectValues v;
  v.m_fDuration = c.duration;
  v.m_dwDpsMin = c.dpsMin;
  v.m_dwDpsMax = c.dpsMax;
  EvaluateParameters(v);
  EXPECT_EQ(v.m_dwParam, c.param);
  EXPECT_EQ(v.m_dwMinValue, c.minValue);
  EXPECT_EQ(v.m_dwMaxValue, c.maxValue);
}

constexpr float kFloatMax = std::numeric_limits<float>::max();

INSTANTIATE_TEST_SUITE_P(
    Cases, EvaluateParametersTest,
    testing::Values(
        ParametersCase{3.0F, 25, 50, 75, 256, 512}, ParametersCase{0.28F, 24, 49, 7, 219, 475},
        // 0.12 is held as 0.119999997 and 25 times that truncates to 2, not 3.
        ParametersCase{0.12F, 25, 25, 2, 256, 256}, ParametersCase{0.4F, 27, 27, 10, 256, 256},
        ParametersCase{5.0F, 3, 7, 125, 30, 71},
        // 25 * Duration keeps its low 32 bits; the total * 256 wraps before the division.
        ParametersCase{171798704.0F, 1, 1, 304, 3390773, 3390773},
        // 0.0399999991 * 25 truncates to zero ticks: nothing is divided.
        ParametersCase{0.04F, 7, 9, 0, 0, 0}, ParametersCase{0.0F, 7, 9, 0, 0, 0},
        ParametersCase{0.5F, 3, 3, 12, 21, 21}, ParametersCase{1.0F, 0, 1, 25, 0, 10},
        // Negative durations wrap: trunc(-25) is 4294967271 ticks.
        ParametersCase{-1.0F, 5, 5, 4294967271U, 0, 0},
        ParametersCase{-0.5F, 0, 0, 4294967284U, 0, 0},
        // Products of 2^63 or more convert to 0.
        ParametersCase{1e10F, 4294967295U, 3, 891896832, 0, 0},
        ParametersCase{kFloatMax, 1, 1, 0, 0, 0}, ParametersCase{-kFloatMax, 1, 1, 0, 0, 0}));

TEST(Conversions, EachLeavesTheOtherFieldsAlone) {
  const EffectValues start{11, 12, 13.5F, 14, 15, 16, 17, 75};

  EffectValues afterDamages = start;
  EvaluateDamages(afterDamages);
  EXPECT_EQ(afterDamages.m_dwParam, start.m_dwParam);
  EXPECT_EQ(afterDamages.m_dwMinValue, start.m_dwMinValue);
  EXPECT_EQ(afterDamages.m_dwMaxValue, start.m_dwMaxValue);

  EffectValues afterParameters = start;
  EvaluateParameters(afterParameters);
  EXPECT_EQ(afterParameters.m_dwDamageMin, start.m_dwDamageMin);
  EXPECT_EQ(afterParameters.m_dwDamageMax, start.m_dwDamageMax);
  EXPECT_EQ(afterParameters.m_fDuration, start.m_fDuration);
  EXPECT_EQ(afterParameters.m_dwDpsMin, start.m_dwDpsMin);
  EXPECT_EQ(afterParameters.m_dwDpsMax, start.m_dwDpsMax);
}

TEST(Conversions, RoundTripsThroughTheGamesUnits) {
  EffectValues v;
  v.m_dwParam = 75;
  v.m_dwMinValue = 256;
  v.m_dwMaxValue = 512;
  EvaluateDamages(v);
  v.m_dwParam = v.m_dwMinValue = v.m_dwMaxValue = 0;
  EvaluateParameters(v);
  EXPECT_EQ(v.m_dwParam, 75U);
  EXPECT_EQ(v.m_dwMinValue, 256U);
  EXPECT_EQ(v.m_dwMaxValue, 512U);
}

struct TruncateCase {
  double value;
  std::uint32_t expected;
};

TEST(TruncateToUInt32, TruncatesTowardZeroAndKeepsTheLow32Bits) {
  const double twoTo63 = std::ldexp(1.0, 63);
  const TruncateCase cases[] = {
      {0.0, 0},
      {-0.0, 0},
      {24.999999999999996, 24},
      {-0.99, 0},
      {-1.0, 4294967295U},
      {-25.5, 4294967271U},
      {2147483648.0, 2147483648U},
      {4294967295.9, 4294967295U},
      {4294967296.0, 0},
      {4294967600.0, 304},
      {std::nextafter(twoTo63, 0.0), 4294966272U},  // 2^63 - 1024, the largest below 2^63
      {std::ldexp(1.0, 62) + 7.0 * 4096.0, 28672},
      {-std::ldexp(1.0, 62) - 4096.0, 4294963200U},
      {twoTo63, 0},
      {-twoTo63, 0},
      {1e300, 0},
      {std::numeric_limits<double>::infinity(), 0},
      {-std::numeric_limits<double>::infinity(), 0},
      {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TruncateToUInt32(c.value), c.expected) << "value " << c.value;
  }
}

}  // namespace
