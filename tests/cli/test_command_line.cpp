// The command line: help and version, and each kind of mistake with its one-line reason and
// status 2, before anything is read or written.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cli_run.h"

namespace {

using cli::RunTool;

TEST(CommandLine, HelpAndVersion) {
  for (const char* option : {"--help", "-h"}) {
    const auto help = RunTool({"damages", option, "--bogus"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_TRUE(help.out.starts_with("Usage: quelmire-convert [OPTION]... damages PARAM"));
    EXPECT_NE(help.out.find("Exit status: 0 success; 1 bad input"), std::string::npos);
  }
  for (const char* option : {"--version", "-V"}) {
    const auto version = RunTool({option});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "quelmire-convert (Quelmire) " QUELMIRE_TEST_VERSION "\n");
  }
}

struct UsageCase {
  std::vector<std::string> arguments;
  std::string reason;
};

class UsageErrors : public testing::TestWithParam<UsageCase> {};

TEST_P(UsageErrors, ExitWithStatus2AndOneReason) {
  const UsageCase& c = GetParam();
  const auto result = RunTool(c.arguments);
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "quelmire-convert: " + c.reason +
                            "\nTry 'quelmire-convert --help' for more information.\n");
}

INSTANTIATE_TEST_SUITE_P(
    Mistakes, UsageErrors,
    testing::Values(
        UsageCase{{}, "no command given: damages or parameters"},
        UsageCase{{"damage", "1", "2", "3"}, "unknown command 'damage': damages or parameters"},
        UsageCase{{"damages", "1", "2"}, "damages takes three values: param min_value max_value"},
        UsageCase{{"parameters", "1", "2", "3", "4"},
                  "parameters takes three values: duration dps_min dps_max"},
        UsageCase{{"damages", "--frobnicate", "1", "2", "3"}, "unknown option '--frobnicate'"},
        UsageCase{{"damages", "-x", "1", "2", "3"}, "unknown option '-x'"},
        UsageCase{{"damages", "1", "2", "3", "--format"}, "option --format needs a value"},
        UsageCase{{"damages", "--keep-going=yes", "-t", "a.csv"},
                  "option --keep-going takes no value"},
        UsageCase{{"damages", "-f", "xml", "1", "2", "3"},
                  "unknown format 'xml': text, csv, tsv or json"},
        UsageCase{{"damages", "-t", "a.csv", "-f", "text"},
                  "a table is written as csv, tsv or json, not text"},
        UsageCase{{"damages", "-d", "|", "a.csv"},
                  "unknown delimiter '|': comma, semicolon or tab"},
        UsageCase{{"damages", "-d", ";", "1", "2", "3"}, "--delimiter applies to a table only"},
        UsageCase{{"parameters", "--decimal-comma", "1", "2", "3"},
                  "--decimal-comma applies to a table only"},
        UsageCase{{"damages", "-kx", "a.csv"}, "unknown option '-x' in '-kx'"},
        UsageCase{{"damages", "-ko"}, "option --output needs a value"},
        UsageCase{{"damages", "-t", "a.csv", "1"},
                  "damages --table takes no values on the command line"},
        UsageCase{{"damages", "-k", "1", "2", "3"}, "--keep-going applies to a table only"}));

// What each command line asks for: the table as an option or as the one value, standard input
// when nothing else is named, bundled short options with their value inline or next, and
// negative numbers taken as values.
struct ParsedCase {
  std::vector<std::string> arguments;
  bool inputIsTerminal;
  std::optional<std::string> table;
  std::optional<std::string> output;
  std::vector<std::string> values;
  bool keepGoing;
};

class Parsed : public testing::TestWithParam<ParsedCase> {};

TEST_P(Parsed, GivesTheInvocation) {
  const ParsedCase& c = GetParam();
  const auto parsed = ParseCommandLine(c.arguments, c.inputIsTerminal);
  ASSERT_TRUE(std::holds_alternative<Invocation>(parsed)) << std::get<std::string>(parsed);
  const auto& invocation = std::get<Invocation>(parsed);
  EXPECT_EQ(invocation.table, c.table);
  EXPECT_EQ(invocation.output, c.output);
  EXPECT_EQ(invocation.values, c.values);
  EXPECT_EQ(invocation.keepGoing, c.keepGoing);
}

INSTANTIATE_TEST_SUITE_P(
    Spellings, Parsed,
    testing::Values(
        ParsedCase{{"damages", "effects.csv"}, true, "effects.csv", {}, {}, false},
        ParsedCase{{"damages", "-"}, true, "-", {}, {}, false},
        ParsedCase{{"damages"}, false, "-", {}, {}, false},
        ParsedCase{{"damages", "-ko", "out.csv", "e.csv"}, true, "e.csv", "out.csv", {}, true},
        ParsedCase{{"damages", "-kout.csv", "e.csv"}, true, "e.csv", "ut.csv", {}, true},
        ParsedCase{{"-kte.csv", "damages"}, true, "e.csv", {}, {}, true},
        ParsedCase{
            {"damages", "--output=o.csv", "--table", "e.csv"}, true, "e.csv", "o.csv", {}, false},
        ParsedCase{{"parameters", "-inf", "-1", "-.5"}, true, {}, {}, {"-inf", "-1", "-.5"}, false},
        ParsedCase{{"parameters", "-NaN", "2", "3"}, true, {}, {}, {"-NaN", "2", "3"}, false},
        ParsedCase{{"parameters", "--", "-x", "2", "3"}, true, {}, {}, {"-x", "2", "3"}, false}));

// With nothing to read and a terminal for standard input, the tool says what it needs.
TEST(CommandLine, NoTableAndATerminalIsAMistake) {
  const auto parsed = ParseCommandLine({"damages"}, true);
  ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
  EXPECT_EQ(std::get<std::string>(parsed),
            "damages takes three values: param min_value max_value, or a table");
}

// After "--" everything is a value, so a Duration spelt like an option still reads.
TEST(CommandLine, DoubleDashEndsTheOptions) {
  const auto result = RunTool({"parameters", "--", "-.5", "0", "0"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "param: 4294967284\nmin_value: 0\nmax_value: 0\nduration: -0.5\n");
}

}  // namespace
