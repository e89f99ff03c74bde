// Evaluate Damages by the core against the multiple-precision reference, bit for bit: on the worked
// examples, on every combination of edge integers, on random draws of every magnitude, and on
// every Param up to 2^20.
#include <gtest/gtest.h>

#include <cstdint>

#include "exact_support.h"
#include "reference_model.h"
#include "worked_examples.h"

namespace {

using exact::CompareDamages;
using exact::Draws;
using exact::Tally;

// The reference must itself give the known results, or agreeing with it would prove nothing.
TEST(ExactDamages, ReferenceGivesTheWorkedExamples) {
  ReferenceModel model;
  Tally tally("worked examples");
  for (const worked::Damages& c : worked::kDamages) {
    SCOPED_TRACE(testing::Message() << "Param " << c.param << ", Min " << c.minValue << ", Max "
                                    << c.maxValue << ": " << c.note);
    const ReferenceDamages r = model.Damages(c.param, c.minValue, c.maxValue);
    EXPECT_EQ(r.duration, c.duration);
    EXPECT_EQ(r.damageMin, c.damageMin);
    EXPECT_EQ(r.damageMax, c.damageMax);
    EXPECT_EQ(r.dpsMin, c.dpsMin);
    EXPECT_EQ(r.dpsMax, c.dpsMax);
    CompareDamages(model, tally, c.param, c.minValue, c.maxValue);
  }
}

TEST(ExactDamages, AgreesOnEveryCombinationOfEdgeIntegers) {
  const auto edges = exact::EdgeIntegers();
  ReferenceModel model;
  Tally tally("Evaluate Damages, edge integers cubed");
  for (const std::uint32_t param : edges) {
    for (const std::uint32_t minValue : edges) {
      for (const std::uint32_t maxValue : edges) {
        CompareDamages(model, tally, param, minValue, maxValue);
      }
    }
  }
}

TEST(ExactDamages, AgreesOnRandomDrawsOfEveryMagnitude) {
  const std::uint64_t count = 125'000 * exact::Scale();
  ReferenceModel model;
  Tally tally("Evaluate Damages, random draws");
  Draws draws(1);
  for (std::uint64_t i = 0; i < count; ++i) {
    CompareDamages(model, tally, draws.Uniform(), draws.Uniform(), draws.Uniform());
    CompareDamages(model, tally, draws.LogUniform(), draws.LogUniform(), draws.LogUniform());
    CompareDamages(model, tally, draws.Small(), draws.Small(), draws.Small());
    CompareDamages(model, tally, draws.AnyInteger(), draws.AnyInteger(), draws.AnyInteger());
  }
}

// Every Param a game effect is likely to have, and well beyond, with per-tick values that keep
// the products exact, that make them wrap, and that reach the largest damages.
TEST(ExactDamages, AgreesOnEveryParamUpTo2To20) {
  constexpr std::uint32_t kLast = 1U << 20;
  ReferenceModel model;
  Tally tally("Evaluate Damages, every Param 0 to 2^20");
  for (std::uint32_t param = 0; param <= kLast; ++param) {
    CompareDamages(model, tally, param, 256, 300);
    CompareDamages(model, tally, param, 65537, 4294967295U);
  }
}

}  // namespace
