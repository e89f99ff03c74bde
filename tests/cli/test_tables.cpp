// Whole tables through both commands, from the fixtures in tables/: each case gives the command
// line, the output expected (a fixture of its own or a literal), the messages and the status. The
// same tables are then read in every chunk size down to one byte, the output is written to a file
// whole or not at all, and standard input and a comma-decimal locale change nothing.
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "cli/table_conversion.h"
#include "cli/table_reader.h"
#include "cli_run.h"
#include "comma_locale.h"

namespace {

using cli::ReadFile;
using cli::RunTool;

constexpr const char* kWholeNumber = ": Please enter a whole number from 0 to 4294967295.\n";
const std::string kDamagesHeader =
    "param,min_value,max_value,duration,damage_min,damage_max,dps_min,dps_max\n";

struct TableCase {
  std::string name;
  std::vector<std::string> arguments;
  std::string expectedFile;  // the expected output's fixture, or empty for `expectedOut`
  std::string expectedOut;
  std::string err;
  int status;
};

std::string Expected(const TableCase& c) {
  return c.expectedFile.empty() ? c.expectedOut : ReadFile(c.expectedFile);
}

const std::vector<TableCase>& Cases() {
  static const std::vector<TableCase> cases = {
      // Inputs in any order among other columns; quoting, blanks and leading zeros in values.
      {"HeaderOrder", {"damages", "-t", "order.csv"}, "order.damages.csv", "", "", 0},
      // A byte-order mark, CRLF, quoted fields with line ends, commas and quotes, a quoted input
      // value and a last line without a line end: all written back as read.
      {"QuotingBomCrlf",
       {"damages", "--table", "quoting_bom_crlf.csv"},
       "quoting_bom_crlf.damages.csv",
       "",
       "",
       0},
      // Tabs found in the header make it TSV; the comma in a column name is only text.
      {"Tsv", {"parameters", "-t", "parameters.tsv"}, "parameters.parameters.tsv", "", "", 0},
      // Result columns the header already has are filled in where they stand.
      {"ResultColumnsFilledIn",
       {"parameters", "-t", "round_trip.csv"},
       "round_trip.parameters.csv",
       "",
       "",
       0},
      // Empty passed fields first and between results, a result column in the middle, each
      // row's own line end and a last line without one.
      {"EmptyFieldsAroundResults",
       {"damages", "-t", "empty_fields.csv"},
       "",
       "note,duration,param,min_value,,max_value,damage_min,damage_max,dps_min,dps_max\n"
       ",3,75,256,,512,75,150,25,50\r"
       "\"\",3,75,256,\"\",512,75,150,25,50\r\n"
       ",3,75,256,,512,75,150,25,50",
       "",
       0},
      {"BlankLinesPassThrough",
       {"damages", "-t", "blank_lines.csv"},
       "blank_lines.damages.csv",
       "",
       "",
       0},
      {"HeaderOnly", {"damages", "-t", "header_only.csv"}, "", kDamagesHeader, "", 0},
      {"Empty",
       {"damages", "-t", "empty.csv"},
       "",
       "",
       "empty.csv:1: the table is empty: its first line must name the columns\n",
       1},
      {"MissingColumn",
       {"damages", "-t", "missing_column.csv"},
       "",
       "",
       "missing_column.csv:1: column min_value: missing from the header, which reads 'param', "
       "'max_value', 'min' (separated by commas; see --delimiter)\n",
       1},
      {"DuplicateColumn",
       {"damages", "-t", "duplicate_column.csv", "--keep-going"},
       "",
       "",
       "duplicate_column.csv:1: column param: named more than once in the header\n",
       1},
      // By default the first bad row stops the table; the rows before it are out already.
      {"BadRowStops",
       {"damages", "-t", "bad_row.csv"},
       "",
       kDamagesHeader + "75,256,512,3,75,150,25,50\n",
       "bad_row.csv:3: column min_value: '-1'" + std::string(kWholeNumber),
       1},
      {"BadRowsKeepGoing",
       {"damages", "-t", "bad_row.csv", "-k"},
       "bad_row.keep_going.csv",
       "",
       "bad_row.csv:3: column min_value: '-1'" + std::string(kWholeNumber) +
           "bad_row.csv:4: column param: 'x'" + kWholeNumber +
           "bad_row.csv:4: column max_value: ''" + kWholeNumber,
       1},
      {"RaggedRowStops",
       {"damages", "-t", "ragged.csv"},
       "",
       "param,min_value,max_value,note,duration,damage_min,damage_max,dps_min,dps_max\n"
       "75,256,512,ok,3,75,150,25,50\n",
       "ragged.csv:3: the row has 2 fields, the header 4\n",
       1},
      // Kept going, a ragged row is written as wide as the header, its extra fields last.
      {"RaggedRowsKeepGoing",
       {"damages", "-t", "ragged.csv", "-k"},
       "ragged.keep_going.csv",
       "",
       "ragged.csv:3: the row has 2 fields, the header 4\n"
       "ragged.csv:4: the row has 5 fields, the header 4\n",
       1},
      {"UnclosedQuote",
       {"damages", "-t", "unclosed.csv", "-k"},
       "",
       kDamagesHeader + "75,256,512,3,75,150,25,50\n",
       "unclosed.csv:3: a quoted field is not closed before the end of the input\n",
       1},
      {"TextAfterClosingQuote",
       {"damages", "-t", "after_quote.csv"},
       "",
       kDamagesHeader,
       "after_quote.csv:2: column param: text after the closing quote\n",
       1},
      {"MissingFile",
       {"damages", "-t", "no_such_table.csv"},
       "",
       "",
       "quelmire-convert: 'no_such_table.csv': cannot open: No such file or directory\n",
       1},
  };
  return cases;
}

class Tables : public cli::InTablesFolder, public testing::WithParamInterface<TableCase> {};
class TableFiles : public cli::InTablesFolder {};

TEST_P(Tables, WriteTheExpectedRowsAndMessages) {
  const TableCase& c = GetParam();
  const auto result = RunTool(c.arguments);
  EXPECT_EQ(result.status, c.status);
  EXPECT_EQ(result.out, Expected(c));
  EXPECT_EQ(result.err, c.err);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, Tables, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<TableCase>& param) {
                           return param.param.name;
                         });

// Where the reads split a record (inside a quote, between CR and LF, in the byte-order mark)
// must not matter: every fixture gives the same output and messages in chunks of any size.
TEST_F(TableFiles, GiveTheSameResultInEveryChunkSize) {
  for (const TableCase& c : Cases()) {
    if (c.name == "MissingFile") {
      continue;
    }
    const std::string& file = c.arguments[2];
    const std::string table = ReadFile(file);
    TableOptions options;
    options.command = FindCommand(c.arguments[0]);
    options.fileName = file;
    options.keepGoing = c.arguments.size() > 3;
    for (const std::size_t chunk : {1U, 2U, 3U, 5U, 8U, 13U, 4096U}) {
      SCOPED_TRACE(testing::Message() << c.name << ", chunks of " << chunk);
      MemorySource in(table, chunk);
      StringSink out;
      StringSink messages;
      const TableOutcome outcome = ConvertTable(in, out, messages, options);
      EXPECT_EQ(out.text, Expected(c));
      EXPECT_EQ(messages.text, c.err);
      EXPECT_EQ(outcome == TableOutcome::Converted, c.status == 0);
    }
  }
}

TEST_F(TableFiles, ReadStandardInput) {
  const auto result = RunTool({"damages", "--table", "-", "-k"}, ReadFile("bad_row.csv"));
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, ReadFile("bad_row.keep_going.csv"));
  EXPECT_EQ(result.err.substr(0, 9), "<stdin>:3");
}

TEST_F(TableFiles, IgnoreTheUsersLocale) {
  const char* chosen = UseCommaDecimalLocale();
  if (chosen == nullptr) {
    GTEST_SKIP() << "no comma-decimal locale is installed";
  }
  const auto damages = RunTool({"damages", "-t", "order.csv"});
  const auto parameters = RunTool({"parameters", "-t", "parameters.tsv"});
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(damages.out, ReadFile("order.damages.csv"));
  EXPECT_EQ(parameters.out, ReadFile("parameters.parameters.tsv"));
}

// A large table streams: a row longer than the limit is refused with a message rather than held
// whole, at exactly the limit whatever its line end and wherever the reads end; one longer than
// the output's buffer but within the limit passes through whole, and a table of many rows
// converts row by row.
TEST(TableSizes, AnOverlongRowIsRefusedAndManyRowsStream) {
  const std::string header = "param,min_value,max_value,note\n";
  const std::string start = "75,256,512,";
  for (const char* lineEnd : {"", "\n", "\r\n", "\r"}) {
    for (const std::size_t chunk : {std::size_t{1} << 16, std::size_t{65521}}) {
      for (const std::size_t size : {TableReader::kMaxRecord, TableReader::kMaxRecord + 1}) {
        SCOPED_TRACE(testing::Message() << "a row of " << size << " bytes, chunks of " << chunk
                                        << ", line end of " << std::strlen(lineEnd));
        const std::string table =
            header + start + std::string(size - start.size(), 'x') + lineEnd +
            (*lineEnd == '\0' ? "" : "7,256,512,y\n");  // a line without an end is the last
        MemorySource in(table, chunk);
        StringSink out;
        StringSink messages;
        TableOptions options;
        options.command = FindCommand("damages");
        options.fileName = "t.csv";
        const TableOutcome outcome = ConvertTable(in, out, messages, options);
        if (size == TableReader::kMaxRecord) {
          EXPECT_EQ(outcome, TableOutcome::Converted) << messages.text;
        } else {
          EXPECT_EQ(outcome, TableOutcome::Stopped);
          EXPECT_EQ(messages.text, "t.csv:2: the row is longer than 1048576 bytes\n");
        }
      }
    }
  }

  const std::string note(TableReader::kMaxRecord / 2, 'x');
  const auto longRow = RunTool({"damages", "-t", "-"}, "note,param,min_value,max_value\n" + note +
                                                           ",75,256,512\nbite,7,256,512\n");
  EXPECT_EQ(longRow.status, 0);
  EXPECT_EQ(longRow.out, "note," + kDamagesHeader + note +
                             ",75,256,512,3,75,150,25,50\nbite,7,256,512,0.28,7,14,24,49\n");

  std::string many = "param,min_value,max_value\n";
  std::string expected = kDamagesHeader;
  for (int i = 0; i < 50000; ++i) {
    many += "75,256,512\n";
    expected += "75,256,512,3,75,150,25,50\n";
  }
  const auto result = RunTool({"damages", "-t", "-"}, many);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, expected);
}

// --output writes a temporary file beside the target and renames it only when the table is
// converted (or kept going): the target is then whole, or as it was before, and nothing is left
// beside it.
class OutputFile : public cli::InTablesFolder {
 protected:
  void SetUp() override {
    InTablesFolder::SetUp();
    m_folder = std::filesystem::temp_directory_path() /
               ("quelmire-convert-test-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(m_folder);
    m_target = m_folder / "out.csv";
  }
  void TearDown() override { std::filesystem::remove_all(m_folder); }

  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  std::filesystem::path m_folder;
  std::filesystem::path m_target;
};

TEST_F(OutputFile, IsWrittenWholeOnSuccess) {
  const auto result = RunTool({"damages", "-t", "order.csv", "-o", m_target.string()});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(ReadFile(m_target), ReadFile("order.damages.csv"));
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"out.csv"});

  const auto effect = RunTool({"damages", "75", "256", "512", "-o", m_target.string()});
  EXPECT_EQ(effect.status, 0);
  EXPECT_EQ(ReadFile(m_target),
            "duration: 3\ndamage_min: 75\ndamage_max: 150\ndps_min: 25\ndps_max: 50\n");
}

TEST_F(OutputFile, IsNotWrittenAtAllWhenARowStopsTheTable) {
  for (const char* table : {"bad_row.csv", "unclosed.csv", "missing_column.csv"}) {
    SCOPED_TRACE(table);
    const auto absent = RunTool({"damages", "-t", table, "-o", m_target.string()});
    EXPECT_EQ(absent.status, 1);
    EXPECT_FALSE(std::filesystem::exists(m_target));
    EXPECT_TRUE(FolderEntries().empty());
  }
  {
    std::ofstream before(m_target, std::ios::binary);
    before << "as it was\n";
  }
  const auto kept = RunTool({"damages", "-t", "bad_row.csv", "-o", m_target.string()});
  EXPECT_EQ(kept.status, 1);
  EXPECT_EQ(ReadFile(m_target), "as it was\n");
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"out.csv"});
}

TEST_F(OutputFile, IsWrittenWithEveryGoodRowWhenKeptGoing) {
  const auto result = RunTool({"damages", "-t", "bad_row.csv", "-k", "-o", m_target.string()});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(ReadFile(m_target), ReadFile("bad_row.keep_going.csv"));
}

// The table may be converted into itself: it is read whole before it is replaced.
TEST_F(OutputFile, MayReplaceTheTableItself) {
  std::filesystem::copy_file("order.csv", m_target);
  const auto result = RunTool({"damages", "-t", m_target.string(), "-o", m_target.string()});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(ReadFile(m_target), ReadFile("order.damages.csv"));
}

TEST_F(OutputFile, InAFolderThatDoesNotExistIsABadOutput) {
  const std::string path = (m_folder / "none" / "out.csv").string();
  const auto result = RunTool({"damages", "1", "2", "3", "-o", path});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "quelmire-convert: " + path + ": cannot create a file in '" +
                            (m_folder / "none").string() + "': No such file or directory\n");
}

}  // namespace
