// Evaluate Damages by the core against the multiple-precision reference, bit for bit: on the worked
// examples, on every combination of edge integers, on random draws of every magnitude, and on
// every Param up to 2^20.
#include <gtest/gtest.h>

#include <cstdint>

#include "exact_support.h"
#include "reference_model.h"

namespace {

using exact::CompareDamages;
using exact::Draws;
using exact::Tally;

struct WorkedDamages {
  std::uint32_t param, minValue, maxValue;
  ReferenceDamages expected;
};

// The reference must itself give the known results, or agreeing with it would prove nothing.
TEST(ExactDamages, ReferenceGivesTheWorkedExamples) {
  const WorkedDamages cases[] = {
      {75, 256, 512, {3.0F, 75, 150, 25, 50}},
      {5, 256, 512, {0.2F, 5, 10, 25, 50}},    // divisor 0.2 in double, not 0.200000003
      {7, 256, 512, {0.28F, 7, 14, 24, 49}},   // 7 / 0.28000000000000003 = 24.999999999999996
      {3, 256, 256, {0.12F, 3, 3, 25, 25}},    // 3 x 0.04 is a tie, rounded to the even double
      {10, 300, 300, {0.4F, 11, 11, 27, 27}},  // 11.71875 truncates before the division
      {125, 40, 80, {5.0F, 19, 39, 3, 7}},
      {1, 100, 255, {0.04F, 0, 0, 0, 0}},
      {1, 256, 256, {0.04F, 1, 1, 25, 25}},             // 1 / 0.04 rounds up to 25 in double
      {0, 4294967295U, 77, {0.0F, 0, 0, 0, 0}},         // nothing is divided
      {65536, 65536, 65537, {2621.44F, 0, 256, 0, 0}},  // the products wrap
  };
  ReferenceModel model;
  Tally tally("worked examples");
  for (const WorkedDamages& c : cases) {
    const ReferenceDamages r = model.Damages(c.param, c.minValue, c.maxValue);
    EXPECT_EQ(r.duration, c.expected.duration) << "Param " << c.param;
    EXPECT_EQ(r.damageMin, c.expected.damageMin) << "Param " << c.param;
    EXPECT_EQ(r.damageMax, c.expected.damageMax) << "Param " << c.param;
    EXPECT_EQ(r.dpsMin, c.expected.dpsMin) << "Param " << c.param;
    EXPECT_EQ(r.dpsMax, c.expected.dpsMax) << "Param " << c.param;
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
