// One effect on the command line: the worked examples through both commands, the text forms of
// what is read and written, the read failures with the calculator's messages, and the formats.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_run.h"
#include "comma_locale.h"
#include "core/text_forms.h"
#include "worked_examples.h"

namespace {

using cli::RunTool;

// Every worked example, given as the calculator would show its inputs, prints the worked results.
TEST(OneEffect, DamagesGivesEveryWorkedExample) {
  for (const worked::Damages& c : worked::kDamages) {
    SCOPED_TRACE(testing::Message()
                 << c.param << " " << c.minValue << " " << c.maxValue << ": " << c.note);
    const auto result = RunTool({"damages", FormatUnsigned(c.param), FormatUnsigned(c.minValue),
                                 FormatUnsigned(c.maxValue)});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, "duration: " + FormatDuration(c.duration) +
                              "\ndamage_min: " + FormatUnsigned(c.damageMin) +
                              "\ndamage_max: " + FormatUnsigned(c.damageMax) +
                              "\ndps_min: " + FormatUnsigned(c.dpsMin) +
                              "\ndps_max: " + FormatUnsigned(c.dpsMax) + "\n");
  }
}

TEST(OneEffect, ParametersGivesEveryWorkedExampleWhoseDurationCanBeTyped) {
  for (const worked::Parameters& c : worked::kParameters) {
    // Nine significant digits name every float exactly.
    char typed[32];
    std::snprintf(typed, sizeof typed, "%.9g", static_cast<double>(c.duration));
    SCOPED_TRACE(testing::Message()
                 << typed << " " << c.dpsMin << " " << c.dpsMax << ": " << c.note);
    const auto result =
        RunTool({"parameters", typed, FormatUnsigned(c.dpsMin), FormatUnsigned(c.dpsMax)});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "param: " + FormatUnsigned(c.param) +
                              "\nmin_value: " + FormatUnsigned(c.minValue) +
                              "\nmax_value: " + FormatUnsigned(c.maxValue) +
                              "\nduration: " + FormatDuration(c.duration) + "\n");
  }
}

struct EffectCase {
  std::vector<std::string> arguments;
  int status;
  std::string out;
  std::string err;
};

class OneEffectCases : public testing::TestWithParam<EffectCase> {};

TEST_P(OneEffectCases, PrintsAndReports) {
  const EffectCase& c = GetParam();
  const auto result = RunTool(c.arguments);
  EXPECT_EQ(result.status, c.status);
  EXPECT_EQ(result.out, c.out);
  EXPECT_EQ(result.err, c.err);
}

constexpr const char* kWholeNumber = ": Please enter a whole number from 0 to 4294967295.\n";
constexpr const char* kSeconds = ": Please enter a number of seconds.\n";

// The message for a value that does not read: its field, the value as given, and why.
std::string Bad(const char* name, const char* given, const char* message) {
  return std::string("quelmire-convert: ") + name + ": '" + given + "'" + message;
}

INSTANTIATE_TEST_SUITE_P(
    TextFormsAndFailures, OneEffectCases,
    testing::Values(
        // The integers read as the calculator's fields read them: blanks around, leading zeros.
        EffectCase{{"damages", " 075", "0256 ", "\t512"},
                   0,
                   "duration: 3\ndamage_min: 75\ndamage_max: 150\ndps_min: 25\ndps_max: 50\n",
                   ""},
        // The Duration as it reads back: 0.12 is held as 0.119999997, which gives 2 ticks.
        EffectCase{{"parameters", "0.12", "25", "25"},
                   0,
                   "param: 2\nmin_value: 256\nmax_value: 256\nduration: 0.12\n",
                   ""},
        // A Duration finer than single precision reads back rounded; an exponent form reads.
        EffectCase{{"parameters", "3.0000001", "25", "50"},
                   0,
                   "param: 75\nmin_value: 256\nmax_value: 512\nduration: 3\n",
                   ""},
        EffectCase{{"parameters", "1.71798704e8", "1", "1"},
                   0,
                   "param: 304\nmin_value: 3390773\nmax_value: 3390773\nduration: 1.71799e+08\n",
                   ""},
        // A negative Duration is a number, not an option, and wraps as the calculator's does.
        EffectCase{{"parameters", "-1", "5", "5"},
                   0,
                   "param: 4294967271\nmin_value: 0\nmax_value: 0\nduration: -1\n",
                   ""},
        // Texts that do not read: every one is reported, nothing is printed.
        EffectCase{{"damages", "", "4294967296", "-1"},
                   1,
                   "",
                   Bad("param", "", kWholeNumber) + Bad("min_value", "4294967296", kWholeNumber) +
                       Bad("max_value", "-1", kWholeNumber)},
        EffectCase{{"damages", "1e3", "7.5", "0x10"},
                   1,
                   "",
                   Bad("param", "1e3", kWholeNumber) + Bad("min_value", "7.5", kWholeNumber) +
                       Bad("max_value", "0x10", kWholeNumber)},
        EffectCase{{"parameters", "nan", "1", "2"}, 1, "", Bad("duration", "nan", kSeconds)},
        EffectCase{{"parameters", "1e39", "1", "2"}, 1, "", Bad("duration", "1e39", kSeconds)},
        EffectCase{{"parameters", "0,5", "1", "+2"},
                   1,
                   "",
                   Bad("duration", "0,5", kSeconds) + Bad("dps_max", "+2", kWholeNumber)},
        EffectCase{{"parameters", "", "1", "2"}, 1, "", Bad("duration", "", kSeconds)}));

INSTANTIATE_TEST_SUITE_P(
    Formats, OneEffectCases,
    testing::Values(
        EffectCase{{"--format", "csv", "damages", "75", "256", "512"},
                   0,
                   "duration,damage_min,damage_max,dps_min,dps_max\n3,75,150,25,50\n",
                   ""},
        EffectCase{{"damages", "7", "256", "512", "--format=tsv"},
                   0,
                   "duration\tdamage_min\tdamage_max\tdps_min\tdps_max\n0.28\t7\t14\t24\t49\n",
                   ""},
        EffectCase{{"-fjson", "parameters", "3", "25", "50"},
                   0,
                   "{\"param\": 75, \"min_value\": 256, \"max_value\": 512, \"duration\": 3}\n",
                   ""},
        EffectCase{{"-f", "json", "damages", "65536", "65536", "65537"},
                   0,
                   "{\"duration\": 2621.44, \"damage_min\": 0, \"damage_max\": 256, "
                   "\"dps_min\": 0, \"dps_max\": 0}\n",
                   ""},
        EffectCase{{"-f", "text", "parameters", "0.5", "3", "3"},
                   0,
                   "param: 12\nmin_value: 21\nmax_value: 21\nduration: 0.5\n",
                   ""}));

// A comma-decimal locale changes nothing the tool reads or writes.
TEST(OneEffect, IgnoresTheUsersLocale) {
  const char* chosen = UseCommaDecimalLocale();
  if (chosen == nullptr) {
    GTEST_SKIP() << "no comma-decimal locale is installed";
  }
  const auto result = RunTool({"damages", "7", "256", "512"});
  const auto back = RunTool({"parameters", "0.28", "24", "49"});
  const auto comma = RunTool({"parameters", "0,28", "24", "49"});
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(result.out,
            "duration: 0.28\ndamage_min: 7\ndamage_max: 14\ndps_min: 24\ndps_max: 49\n");
  EXPECT_EQ(back.out, "param: 7\nmin_value: 219\nmax_value: 475\nduration: 0.28\n");
  EXPECT_EQ(comma.status, 1);
}

}  // namespace
