// The exchange of the eight values with their fields and the two commands over it: table order,
// the stop at the first failing row, and what each command writes back.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/field_exchange.h"
#include "core/text_forms.h"
#include "field_texts_fake.h"
#include "row_type.h"

namespace {

const std::vector<int> kExchangeOrder{IDC_DAMAGE_MAX, IDC_DAMAGE_MIN, IDC_DURATION,  IDC_MAX_VALUE,
                                      IDC_DPS_MIN,    IDC_DPS_MAX,    IDC_MIN_VALUE, IDC_PARAM};

class ExchangeTest : public testing::Test {
 protected:
  // The fields as the calculator opens: every value zero, written out once.
  ExchangeTest() { Exchange(values, ExchangeDirection::ToFields, fields); }

  // Every exchange names only the eight fields.
  void TearDown() override { EXPECT_EQ(fields.UnknownField(), std::nullopt); }

  void Type(int controlId, std::string text) { fields.Text(controlId) = std::move(text); }
  const std::string& Text(int controlId) { return fields.Text(controlId); }

  EffectValues values;
  FieldTextsFake fields;
};

TEST_F(ExchangeTest, WritesEveryFieldInTableOrder) {
  EXPECT_EQ(fields.writes, kExchangeOrder);
  for (int id : kExchangeOrder) {
    EXPECT_EQ(Text(id), "0") << id;
  }
}

TEST_F(ExchangeTest, RowsBindEachFieldToItsValueAndType) {
  EffectValues v{1, 2, 3.5F, 4, 5, 6, 7, 8};
  Exchange(v, ExchangeDirection::ToFields, fields);
  EXPECT_EQ(Text(IDC_DAMAGE_MAX), "1");
  EXPECT_EQ(Text(IDC_DAMAGE_MIN), "2");
  EXPECT_EQ(Text(IDC_DURATION), "3.5");
  EXPECT_EQ(Text(IDC_DPS_MIN), "4");
  EXPECT_EQ(Text(IDC_DPS_MAX), "5");
  EXPECT_EQ(Text(IDC_MIN_VALUE), "6");
  EXPECT_EQ(Text(IDC_MAX_VALUE), "7");
  EXPECT_EQ(Text(IDC_PARAM), "8");
  for (const FieldRow& row : FieldExchange) {
    EXPECT_EQ(RowType(row) == NumberType::Float, row.controlId == IDC_DURATION) << row.controlId;
  }
}

TEST_F(ExchangeTest, ReadsEveryFieldInTableOrder) {
  Type(IDC_PARAM, "75");
  Type(IDC_DURATION, "0.5");
  EXPECT_EQ(Exchange(values, ExchangeDirection::FromFields, fields), std::nullopt);
  EXPECT_EQ(fields.reads, kExchangeOrder);
  EXPECT_EQ(values.m_dwParam, 75U);
  EXPECT_EQ(values.m_fDuration, 0.5F);
}

TEST_F(ExchangeTest, StopsAtTheFirstFailingRow) {
  values.m_dwMaxValue = 41;
  values.m_dwParam = 42;
  Type(IDC_DAMAGE_MIN, "9");
  Type(IDC_DURATION, "1.5");
  Type(IDC_MAX_VALUE, "-3");  // row 4 fails
  Type(IDC_DPS_MIN, "5");
  Type(IDC_PARAM, "77");

  const auto failure = Exchange(values, ExchangeDirection::FromFields, fields);

  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(*failure, (ParseFailure{IDC_MAX_VALUE, NumberType::UnsignedInteger}));
  EXPECT_EQ(failure->Message(), kUnsignedParseMessage);
  EXPECT_EQ(fields.reads, std::vector<int>(kExchangeOrder.begin(), kExchangeOrder.begin() + 4));
  EXPECT_EQ(values.m_dwDamageMin, 9U);  // before: stored
  EXPECT_EQ(values.m_fDuration, 1.5F);  // before: stored
  EXPECT_EQ(values.m_dwMaxValue, 41U);  // the failing row keeps its value
  EXPECT_EQ(values.m_dwDpsMin, 0U);     // after: not read
  EXPECT_EQ(values.m_dwParam, 42U);     // after: not read
}

TEST_F(ExchangeTest, DurationFailsWithTheNumberMessage) {
  Type(IDC_DURATION, "");
  const auto failure = Exchange(values, ExchangeDirection::FromFields, fields);
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(*failure, (ParseFailure{IDC_DURATION, NumberType::Float}));
  EXPECT_EQ(failure->Message(), kDurationParseMessage);
}

// What each command shows for the worked flows, and for an emptied Duration or Param, is the
// behaviour suite's (tests/behaviour): here, the order it writes the fields back in.
TEST_F(ExchangeTest, EvaluateDamagesRewritesEveryFieldInTableOrder) {
  Type(IDC_PARAM, "7");
  fields.writes.Clear();
  RunEvaluateDamages(values, fields);
  EXPECT_EQ(fields.writes, kExchangeOrder);
}

TEST_F(ExchangeTest, LeadingZerosAreWrittenBackWithout) {
  Type(IDC_MIN_VALUE, "007");
  RunEvaluateDamages(values, fields);
  EXPECT_EQ(values.m_dwMinValue, 7U);
  EXPECT_EQ(Text(IDC_MIN_VALUE), "7");
}

// A command reads Duration back from its text: 0.12 typed is the float 0.119999997, 2 ticks.
TEST_F(ExchangeTest, EvaluateParametersReadsTheSinglePrecisionDuration) {
  Type(IDC_DURATION, "0.12");
  Type(IDC_DPS_MIN, "25");
  Type(IDC_DPS_MAX, "25");
  RunEvaluateParameters(values, fields);
  EXPECT_EQ(Text(IDC_PARAM), "2");
  EXPECT_EQ(Text(IDC_MIN_VALUE), "256");
}

TEST_F(ExchangeTest, TextsThatFailAreOverwrittenWithTheHeldValues) {
  values.m_dwDpsMax = 5;
  Type(IDC_DAMAGE_MAX, "junk");  // the very first row fails: nothing is read
  Type(IDC_DPS_MAX, "99");
  RunEvaluateParameters(values, fields);
  EXPECT_EQ(Text(IDC_DAMAGE_MAX), "0");
  EXPECT_EQ(Text(IDC_DPS_MAX), "5");
}

}  // namespace
