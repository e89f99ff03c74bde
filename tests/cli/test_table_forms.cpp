// The tables people have: semicolons, tabs, line ends of every kind mixed, header names in another
// case or with blanks, blank-only lines, UTF-16 with its byte-order mark, a decimal comma, and the
// output written as another delimiter or as JSON lines. Each case is read from standard input in
// reads of every size down to one byte, which must not change the output or the messages.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cli_run.h"

namespace {

using cli::RunTool;

struct FormCase {
  std::string name;
  std::vector<std::string> arguments;  // before the table, which is standard input
  std::string input;
  std::string out;
  std::string err;
  int status;
};

constexpr const char* kResults = "duration,damage_min,damage_max,dps_min,dps_max";

std::string Semicolons(std::string text) {
  for (char& c : text) {
    c = c == ',' ? ';' : c;
  }
  return text;
}

// UTF-8 text as UTF-16 with its byte-order mark, for the fixtures.
std::string Utf16(std::string_view text, bool bigEndian) {
  std::u32string points;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    auto c = static_cast<char32_t>(length == 1 ? lead : lead & (0x7F >> length));
    for (std::size_t k = 1; k < length; ++k) {
      c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    points += c;
    i += length;
  }
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  const auto unit = [&](std::uint32_t u) {
    const auto high = static_cast<char>(u >> 8);
    const auto low = static_cast<char>(u & 0xFF);
    out += bigEndian ? high : low;
    out += bigEndian ? low : high;
  };
  for (const char32_t c : points) {
    if (c >= 0x10000) {
      unit(0xD800 + ((c - 0x10000) >> 10));
      unit(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      unit(c);
    }
  }
  return out;
}

const std::string kHeader = std::string("param,min_value,max_value,") + kResults;
const std::string kUnicodeIn = "Яд,param,min_value,max_value\r\n出力 😀,75,256,512\r\n";
const std::string kUnicodeOut = "Яд,param,min_value,max_value," + std::string(kResults) +
                                "\r\n出力 😀,75,256,512,3,75,150,25,50\r\n";

const std::vector<FormCase>& Cases() {
  static const std::vector<FormCase> cases = {
      {"SemicolonsFound",
       {"damages"},
       "param;min_value;max_value\r\n75;256;512\r\n",
       Semicolons(kHeader) + "\r\n75;256;512;3;75;150;25;50\r\n",
       "",
       0},
      // Commas inside quotes do not count against the semicolons between the fields.
      {"SemicolonsWithQuotedCommas",
       {"damages"},
       "\"a,b,c\";param;min_value;max_value\n\"1,2\";75;256;512\n",
       "\"a,b,c\";param;min_value;max_value;" + Semicolons(kResults) +
           "\n\"1,2\";75;256;512;3;75;150;25;50\n",
       "",
       0},
      {"TabsFound",
       {"damages"},
       "param\tmin_value\tmax_value\n75\t256\t512\n",
       "param\tmin_value\tmax_value\tduration\tdamage_min\tdamage_max\tdps_min\tdps_max\n"
       "75\t256\t512\t3\t75\t150\t25\t50\n",
       "",
       0},
      // A delimiter given wins over the header's, and the message shows the header as read.
      {"DelimiterGiven",
       {"damages", "-d", "comma"},
       "param;min_value;max_value\n75;256;512\n",
       "",
       "<stdin>:1: column param: missing from the header, which reads "
       "'param;min_value;max_value' (separated by commas; see --delimiter)\n"
       "<stdin>:1: column min_value: missing from the header, which reads "
       "'param;min_value;max_value' (separated by commas; see --delimiter)\n"
       "<stdin>:1: column max_value: missing from the header, which reads "
       "'param;min_value;max_value' (separated by commas; see --delimiter)\n",
       1},
      {"CrOnlyLineEnds",
       {"damages"},
       "param,min_value,max_value\r75,256,512\rx,256,512\r",
       kHeader + "\r75,256,512,3,75,150,25,50\r",
       "<stdin>:3: column param: 'x': Please enter a whole number from 0 to 4294967295.\n",
       1},
      // Each row keeps its own line end; a quoted field's CR-only line end counts as a line.
      {"MixedLineEnds",
       {"damages", "-k"},
       "note,param,min_value,max_value\n\"a\rb\",75,256,512\r\nc,7,256,512\rd,x,1,1\n",
       "note," + kHeader +
           "\n\"a\rb\",75,256,512,3,75,150,25,50\r\nc,7,256,512,0.28,7,14,24,49\rd,x,1,1,,,,,\n",
       "<stdin>:5: column param: 'x': Please enter a whole number from 0 to 4294967295.\n",
       1},
      {"LoneCrAtTheEnd",
       {"damages"},
       "param,min_value,max_value\n75,256,512\r",
       kHeader + "\n75,256,512,3,75,150,25,50\r",
       "",
       0},
      {"HeaderCaseAndBlanks",
       {"damages"},
       " Param ,MIN_VALUE,\tMax_Value\n75,256,512\n",
       " Param ,MIN_VALUE,\tMax_Value," + std::string(kResults) + "\n75,256,512,3,75,150,25,50\n",
       "",
       0},
      {"BlankOnlyLinesPassThrough",
       {"damages"},
       "param,min_value,max_value\n75,256,512\n  \t \r\n\n7,256,512\n",
       kHeader + "\n75,256,512,3,75,150,25,50\n  \t \r\n\n7,256,512,0.28,7,14,24,49\n",
       "",
       0},
      {"Utf16LittleEndian",
       {"damages"},
       Utf16(kUnicodeIn, false),
       Utf16(kUnicodeOut, false),
       "",
       0},
      {"Utf16BigEndian", {"damages"}, Utf16(kUnicodeIn, true), Utf16(kUnicodeOut, true), "", 0},
      {"Utf16BadValueQuoted",
       {"damages"},
       Utf16("param,min_value,max_value\n75,Яд,512\n", false),
       Utf16(kHeader + "\n", false),
       "<stdin>:2: column min_value: 'Яд': Please enter a whole number from 0 to 4294967295.\n",
       1},
      // A table that stops at its header writes nothing, not even the byte-order mark.
      {"Utf16BadHeaderWritesNothing",
       {"damages"},
       Utf16("param,min_value\n1,2\n", true),
       "",
       "<stdin>:1: column max_value: missing from the header, which reads 'param', 'min_value' "
       "(separated by commas; see --delimiter)\n",
       1},
      {"Utf16AsJson",
       {"damages", "-f", "json"},
       Utf16(kUnicodeIn, false),
       "{\"Яд\": \"出力 😀\", \"param\": \"75\", \"min_value\": \"256\", \"max_value\": \"512\", "
       "\"duration\": 3, \"damage_min\": 75, \"damage_max\": 150, \"dps_min\": 25, \"dps_max\": "
       "50}\n",
       "",
       0},
      // JSON lines: one object a row, strings escaped, a bad row's results null, a ragged row's
      // missing field null and its extra one keyed by its column number.
      {"JsonLines",
       {"damages", "--format=json", "-k"},
       "note,param,min_value,max_value\n\"say \"\"hi\"\"\\\",75,256,512\r\nx,y,1,1\nshort,7\n"
       "a,7,256,512,extra\n",
       "{\"note\": \"say \\\"hi\\\"\\\\\", \"param\": \"75\", \"min_value\": \"256\", "
       "\"max_value\": \"512\", \"duration\": 3, \"damage_min\": 75, \"damage_max\": 150, "
       "\"dps_min\": 25, \"dps_max\": 50}\n"
       "{\"note\": \"x\", \"param\": \"y\", \"min_value\": \"1\", \"max_value\": \"1\", "
       "\"duration\": null, \"damage_min\": null, \"damage_max\": null, \"dps_min\": null, "
       "\"dps_max\": null}\n"
       "{\"note\": \"short\", \"param\": \"7\", \"min_value\": null, \"max_value\": null, "
       "\"duration\": null, \"damage_min\": null, \"damage_max\": null, \"dps_min\": null, "
       "\"dps_max\": null}\n"
       "{\"note\": \"a\", \"param\": \"7\", \"min_value\": \"256\", \"max_value\": \"512\", "
       "\"duration\": null, \"damage_min\": null, \"damage_max\": null, \"dps_min\": null, "
       "\"dps_max\": null, \"5\": \"extra\"}\n",
       "<stdin>:3: column param: 'y': Please enter a whole number from 0 to 4294967295.\n"
       "<stdin>:4: the row has 2 fields, the header 4\n"
       "<stdin>:5: the row has 5 fields, the header 4\n",
       1},
      // Written as another delimiter, each field is quoted where the new one needs it.
      {"SemicolonsWrittenAsCsv",
       {"damages", "-f", "csv"},
       "note;param;min_value;max_value\n\"a;b\";75;256;512\n1,5;7;256;512\n",
       "note," + kHeader + "\na;b,75,256,512,3,75,150,25,50\n\"1,5\",7,256,512,0.28,7,14,24,49\n",
       "",
       0},
      {"CsvWrittenAsTsv",
       {"damages", "-f", "tsv"},
       "note,param,min_value,max_value\n\"tab\there\",75,256,512\n\"q\"\"\",7,256,512\n",
       "note\tparam\tmin_value\tmax_value\tduration\tdamage_min\tdamage_max\tdps_min\tdps_max\n"
       "\"tab\there\"\t75\t256\t512\t3\t75\t150\t25\t50\n"
       "\"q\"\"\"\t7\t256\t512\t0.28\t7\t14\t24\t49\n",
       "",
       0},
      // The decimal comma: read in the duration, and written in it, quoted for a comma table.
      {"DecimalCommaWritten",
       {"damages", "--decimal-comma"},
       "param;min_value;max_value\n7;256;512\n",
       Semicolons(kHeader) + "\n7;256;512;0,28;7;14;24;49\n",
       "",
       0},
      // The same results as "parameters 0.28 24 49" and "parameters 0.5 3 3".
      {"DecimalCommaRead",
       {"parameters", "--decimal-comma"},
       "duration;dps_min;dps_max\n0,28;24;49\n0.5;3;3\n",
       "duration;dps_min;dps_max;param;min_value;max_value\n0,28;24;49;7;219;475\n"
       "0.5;3;3;12;21;21\n",
       "",
       0},
      {"DecimalCommaAsCsv",
       {"damages", "--decimal-comma", "-f", "csv"},
       "param;min_value;max_value\n7;256;512\n",
       kHeader + "\n7,256,512,\"0,28\",7,14,24,49\n",
       "",
       0},
      // Without the option the calculator's own rule holds: a comma is no decimal point.
      {"NoDecimalCommaByDefault",
       {"parameters"},
       "duration;dps_min;dps_max\n0,28;24;49\n",
       "duration;dps_min;dps_max;param;min_value;max_value\n",
       "<stdin>:2: column duration: '0,28': Please enter a number of seconds.\n",
       1},
  };
  return cases;
}

class TableForms : public testing::TestWithParam<FormCase> {};

TEST_P(TableForms, ReadAndWriteInEveryChunkSize) {
  const FormCase& c = GetParam();
  std::vector<std::string> arguments = c.arguments;
  arguments.emplace_back("-");
  for (const std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7},
                                  static_cast<std::size_t>(-1)}) {
    SCOPED_TRACE(testing::Message() << c.name << ", chunks of " << chunk);
    const auto result = RunTool(arguments, c.input, chunk);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, c.err);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, TableForms, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<FormCase>& param) {
                           return param.param.name;
                         });

}  // namespace
