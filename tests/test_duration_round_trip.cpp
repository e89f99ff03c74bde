// Every Duration that Evaluate Damages writes below 10,000 seconds must read back, through its
// six-digit text, to the very same single-precision value; otherwise the next command would start
// from a different Duration than the one shown.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "core/poison.h"
#include "core/text_forms.h"

namespace {

TEST(DurationText, ReadsBackExactlyForEveryParamBelow250000) {
  std::uint32_t mismatches = 0;
  for (std::uint32_t param = 0; param < 250000; ++param) {
    EffectValues v;
    v.m_dwParam = param;
    EvaluateDamages(v);
    const std::optional<float> back = ParseDuration(FormatDuration(v.m_fDuration));
    if (!back || *back != v.m_fDuration) {
      if (++mismatches <= 5) {
        ADD_FAILURE() << "Param " << param << " writes " << FormatDuration(v.m_fDuration);
      }
    }
  }
  EXPECT_EQ(mismatches, 0U);
}

// Above 10,000 seconds the text is coarser: Param 250001 shows 10000, read back as 250000 ticks.
TEST(DurationText, IsCoarserFrom10000Seconds) {
  EffectValues v;
  v.m_dwParam = 250001;
  EvaluateDamages(v);
  EXPECT_EQ(FormatDuration(v.m_fDuration), "10000");
  v.m_fDuration = *ParseDuration(FormatDuration(v.m_fDuration));
  EvaluateParameters(v);
  EXPECT_EQ(v.m_dwParam, 250000U);
}

}  // namespace
