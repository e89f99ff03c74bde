// Evaluate Parameters by the core against the multiple-precision reference, bit for bit: on the
// worked examples, on edge Durations against edge damage-per-second bounds, on random Durations of
// every magnitude and bit pattern, and on every Duration that Evaluate Damages writes below 10,000
// seconds.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "exact_support.h"
#include "reference_model.h"
#include "worked_examples.h"

namespace {

using exact::CompareParameters;
using exact::Draws;
using exact::Tally;

// The reference must itself give the known results, or agreeing with it would prove nothing.
TEST(ExactParameters, ReferenceGivesTheWorkedExamples) {
  ReferenceModel model;
  Tally tally("worked examples");
  for (const worked::Parameters& c : worked::kParameters) {
    SCOPED_TRACE(testing::Message() << "Duration " << c.duration << ", DPS " << c.dpsMin << "/"
                                    << c.dpsMax << ": " << c.note);
    const ReferenceParameters r = model.Parameters(c.duration, c.dpsMin, c.dpsMax);
    EXPECT_EQ(r.param, c.param);
    EXPECT_EQ(r.minValue, c.minValue);
    EXPECT_EQ(r.maxValue, c.maxValue);
    CompareParameters(model, tally, c.duration, c.dpsMin, c.dpsMax);
  }
}

// Durations where the arithmetic changes behaviour: zeros of both signs, the worked examples, the
// neighbours of the 2^32 and 2^63 limits of 25 x Duration and of DPS x Duration, the ends of the
// float range, infinities and NaN.
std::vector<float> EdgeDurations() {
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

TEST(ExactParameters, AgreesOnEdgeDurationsAndBounds) {
  const auto durations = EdgeDurations();
  const auto bounds = exact::EdgeIntegers();
  ReferenceModel model;
  Tally tally("Evaluate Parameters, edge Durations x edge bounds squared");
  for (const float duration : durations) {
    for (const std::uint32_t dpsMin : bounds) {
      for (const std::uint32_t dpsMax : bounds) {
        CompareParameters(model, tally, duration, dpsMin, dpsMax);
      }
    }
  }
}

TEST(ExactParameters, AgreesOnRandomDurationsOfEveryMagnitudeAndPattern) {
  const std::uint64_t count = 100'000 * exact::Scale();
  ReferenceModel model;
  Tally tally("Evaluate Parameters, random draws");
  Draws draws(2);
  for (std::uint64_t i = 0; i < count; ++i) {
    CompareParameters(model, tally, draws.FloatBits(), draws.AnyInteger(), draws.AnyInteger());
    CompareParameters(model, tally, draws.FloatLogUniform(), draws.AnyInteger(),
                      draws.AnyInteger());
    CompareParameters(model, tally, draws.NearTickBoundary(), draws.AnyInteger(),
                      draws.AnyInteger());
    // Durations as Evaluate Damages writes them, of any Param.
    const float written = model.Damages(draws.LogUniform(), 0, 0).duration;
    CompareParameters(model, tally, written, draws.AnyInteger(), draws.AnyInteger());
  }
}

// Every Duration Evaluate Damages writes below 10,000 seconds, whose text reads back to the same
// float, so these are exactly the Durations a following Evaluate Parameters starts from.
TEST(ExactParameters, AgreesOnEveryWrittenDurationBelow10000Seconds) {
  ReferenceModel model;
  Tally tally("Evaluate Parameters, every Duration of Param 0 to 249999");
  for (std::uint32_t param = 0; param < 250'000; ++param) {
    const float duration = model.Damages(param, 0, 0).duration;
    CompareParameters(model, tally, duration, 0, 1);
    CompareParameters(model, tally, duration, 25, 50);
    CompareParameters(model, tally, duration, 1000, 65535);
    CompareParameters(model, tally, duration, 123456789, 4294967295U);
  }
}

}  // namespace
