// Any bytes as a table for quelmire-convert, through either command.
//
// The first byte chooses how the table is converted: bit 0 the command (Evaluate Parameters when
// set), bit 1 --keep-going, bits 2 and 3 the delimiter (detected, comma, tab, semicolon), bits 4
// to 7 the size of the reads the table arrives in (1 to 16 bytes, or all at once for 0). The rest
// is the table, which the delimiter detection, the line ends of every kind and a UTF-16 byte-order
// mark all read.
//
// Besides never crashing or tripping a sanitizer, the conversion must:
// - give the same output, messages and outcome whatever the size of the reads;
// - report nothing when it converts every row, and something when it does not;
// - write a table that reads again (a UTF-16 one as UTF-16), record for record with the input: a
// blank line for a blank
//   line, each input field unchanged in its place (or, in a column the command writes, its new
//   text), and in the result columns either nothing (a row that did not convert) or exactly the
//   texts the command gives for that row's inputs on the command line.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/byte_streams.h"
#include "cli/conversions.h"
#include "cli/table_conversion.h"
#include "cli/table_reader.h"
#include "cli/utf16.h"
#include "fuzz_support.h"

namespace {

using fuzz::Check;
using fuzz::Quoted;

struct Run {
  std::string out;
  std::string messages;
  TableOutcome outcome;
};

Run Convert(std::string_view table, std::size_t chunk, const TableOptions& options) {
  MemorySource in(table, chunk);
  StringSink out;
  StringSink messages;
  const TableOutcome outcome = ConvertTable(in, out, messages, options);
  return {std::move(out.text), std::move(messages.text), outcome};
}

std::vector<std::string> Values(const TableReader& reader) {
  std::vector<std::string> values;
  std::string scratch;
  for (std::size_t i = 0; i < reader.FieldCount(); ++i) {
    values.emplace_back(reader.Value(i, scratch));
  }
  return values;
}

// A header name as the tool matches it: without surrounding blanks, in lower case.
std::string Matched(std::string_view name) {
  const std::size_t first = name.find_first_not_of(" \t");
  std::string matched(first == std::string_view::npos
                          ? std::string_view()
                          : name.substr(first, name.find_last_not_of(" \t") - first + 1));
  for (char& c : matched) {
    c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return matched;
}

// The text of a table: UTF-8 as it is, UTF-16 (after its byte-order mark) decoded.
std::string AsUtf8(std::string_view bytes) {
  const bool little = bytes.starts_with(kUtf16LittleEndianMark);
  if (!little && !bytes.starts_with(kUtf16BigEndianMark)) {
    return std::string(bytes);
  }
  MemorySource raw(bytes.substr(2));
  Utf16Source decoded(raw, !little);
  std::string text;
  char buffer[4096];
  for (std::size_t count = 0; (count = decoded.Read(buffer, sizeof buffer)) > 0;) {
    text.append(buffer, count);
  }
  return text;
}

// Reads the input and the output side by side and checks each output record against its input.
void CheckOutput(std::string_view rawTable, const Run& run, const TableOptions& options) {
  if (run.out.empty()) {
    return;  // the header did not make a table
  }
  const bool utf16 =
      rawTable.starts_with(kUtf16LittleEndianMark) || rawTable.starts_with(kUtf16BigEndianMark);
  Check(!utf16 || run.out.starts_with(rawTable.substr(0, 2)),
        "a UTF-16 table is not written back as UTF-16 in its byte order",
        [&] { return Quoted(rawTable) + " -> " + Quoted(run.out); });
  const std::string tableText = AsUtf8(rawTable);
  const std::string outText = AsUtf8(run.out);
  const std::string_view table = tableText;
  MemorySource inBytes(tableText);
  MemorySource outBytes(outText);
  TableReader in(inBytes, options.delimiter);
  TableReader out(outBytes, options.delimiter);
  Check(in.Next() == TableReader::Status::Record && out.Next() == TableReader::Status::Record,
        "an output was written for a table without a header", [&] { return Quoted(table); });
  Check(in.Delimiter() == out.Delimiter() && in.HadByteOrderMark() == out.HadByteOrderMark(),
        "the output's delimiter or byte-order mark differs from the input's",
        [&] { return Quoted(table) + " -> " + Quoted(outText); });
  const ConvertCommand& command = *options.command;
  const std::vector<std::string> header = Values(in);
  const std::vector<std::string> outHeader = Values(out);

  // Where each result lands in the output, by name.
  std::vector<std::size_t> resultColumn;
  for (const int id : command.results) {
    const std::string_view name = RowOf(id).name;
    std::size_t column = 0;
    while (column < outHeader.size() && Matched(outHeader[column]) != name) {
      ++column;
    }
    Check(column < outHeader.size(), "a result column is missing from the output header",
          [&] { return Quoted(outText); });
    resultColumn.push_back(column);
  }
  std::vector<std::size_t> inputColumn;
  for (const int id : command.inputs) {
    std::size_t column = 0;
    while (column < header.size() && Matched(header[column]) != RowOf(id).name) {
      ++column;
    }
    inputColumn.push_back(column);
  }

  for (;;) {
    const TableReader::Status outStatus = out.Next();
    if (outStatus != TableReader::Status::Record) {
      Check(outStatus == TableReader::Status::End, "the output does not read as a table",
            [&] { return Quoted(table) + " -> " + Quoted(outText); });
      return;
    }
    Check(in.Next() == TableReader::Status::Record, "the output has more records than the input",
          [&] { return Quoted(table) + " -> " + Quoted(outText); });
    const auto detail = [&] {
      return "line " + std::to_string(in.Line()) + " of " + Quoted(table) + " -> " +
             Quoted(outText);
    };
    Check(in.Blank() == out.Blank(), "a blank line is not passed through as one", detail);
    if (in.Blank()) {
      continue;
    }
    const std::vector<std::string> inValues = Values(in);
    const std::vector<std::string> outValues = Values(out);
    Check(outValues.size() >= outHeader.size(), "an output row is narrower than its header",
          detail);
    for (std::size_t i = 0; i < header.size() && i < inValues.size(); ++i) {
      if (std::find(resultColumn.begin(), resultColumn.end(), i) == resultColumn.end()) {
        Check(out.Raw(i) == in.Raw(i), "a field is not passed through unchanged", detail);
      }
    }
    bool converted = false;
    for (const std::size_t column : resultColumn) {
      converted = converted || !outValues[column].empty();
    }
    if (!converted) {
      continue;
    }
    Check(inValues.size() == header.size() && !in.MalformedField(),
          "a ragged or malformed row has results", detail);
    const EffectOutcome effect = ConvertEffect(
        command, {inValues[inputColumn[0]], inValues[inputColumn[1]], inValues[inputColumn[2]]});
    Check(effect.failures.empty(), "a row converts in a table but not on the command line", detail);
    for (std::size_t r = 0; r < resultColumn.size(); ++r) {
      Check(outValues[resultColumn[r]] == effect.shown[r].text,
            "a result differs from the command line's for the same inputs", detail);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  const std::uint8_t control = data[0];
  const std::string_view table(reinterpret_cast<const char*>(data + 1), size - 1);
  TableOptions options;
  options.command = &kCommands[control & 1U];
  options.fileName = "fuzz.csv";
  options.keepGoing = (control & 2U) != 0;
  constexpr std::optional<char> kDelimiters[] = {std::nullopt, ',', '\t', ';'};
  options.delimiter = kDelimiters[(control >> 2U) & 3U];
  const std::size_t chunk = (control >> 4U) == 0 ? table.size() + 1 : (control >> 4U);

  const Run whole = Convert(table, table.size() + 1, options);
  const Run split = Convert(table, chunk, options);
  Check(
      whole.out == split.out && whole.messages == split.messages && whole.outcome == split.outcome,
      "the result depends on the size of the reads", [&] {
        return "reads of " + std::to_string(chunk) + " bytes: " + Quoted(table) + " -> " +
               Quoted(split.out) + " / " + Quoted(whole.out);
      });
  Check((whole.outcome == TableOutcome::Converted) == whole.messages.empty(),
        "a message without a failure, or a failure without a message",
        [&] { return Quoted(table) + ": " + Quoted(whole.messages); });
  CheckOutput(table, whole, options);
  return 0;
}
