// The two conversions against the hand-worked cases of worked_examples.h (the rounding traps of
// double arithmetic, the wrap-around of 32-bit products and conversions, the zero guards), the
// fields each conversion must leave alone, and the float-to-integer truncation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>

#include "core/poison.h"
#include "worked_examples.h"

// How a failing case names itself.
namespace worked {
void PrintTo(const Damages& c, std::ostream* out) {
  *out << "Param " << c.param << ", Min " << c.minValue << ", Max " << c.maxValue << " (" << c.note
       << ")";
}
void PrintTo(const Parameters& c, std::ostream* out) {
  *out << "Duration " << c.duration << ", DPS " << c.dpsMin << "/" << c.dpsMax << " (" << c.note
       << ")";
}
}  // namespace worked

namespace {

class EvaluateDamagesTest : public testing::TestWithParam<worked::Damages> {};

TEST_P(EvaluateDamagesTest, GivesTheGamesNumbers) {
  const worked::Damages& c = GetParam();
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

INSTANTIATE_TEST_SUITE_P(Cases, EvaluateDamagesTest, testing::ValuesIn(worked::kDamages));

class EvaluateParametersTest : public testing::TestWithParam<worked::Parameters> {};

TEST_P(EvaluateParametersTest, GivesTheGamesNumbers) {
  const worked::Parameters& c = GetParam();
  EffectValues v;
  v.m_fDuration = c.duration;
  v.m_dwDpsMin = c.dpsMin;
  v.m_dwDpsMax = c.dpsMax;
  EvaluateParameters(v);
  EXPECT_EQ(v.m_dwParam, c.param);
  EXPECT_EQ(v.m_dwMinValue, c.minValue);
  EXPECT_EQ(v.m_dwMaxValue, c.maxValue);
}

INSTANTIATE_TEST_SUITE_P(Cases, EvaluateParametersTest, testing::ValuesIn(worked::kParameters));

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
