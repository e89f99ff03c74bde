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

TEST(ExactParameters, AgreesOnEdgeDurationsAndBounds) {
  const auto durations = exact::EdgeDurations();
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
