// A whole table through one command: the header names the input columns (in any order, among
// others, their case and surrounding blanks ignored), each row is converted and written out with
// its result columns. Written in the table's own form, every other byte of the table passes
// through as it was read (fields, quoting, line ends, the byte-order mark, UTF-16); written as
// another delimiter, the fields are quoted for it; written as JSON, each row is one object. Rows
// stream one at a time, so memory stays the same whatever the table's length.
#pragma once

#include <optional>
#include <string_view>

#include "cli/byte_streams.h"
#include "cli/conversions.h"

// What a table is written as: its own delimiter, another one, or JSON lines.
enum class TableFormat { AsRead, Csv, Tsv, Json };

// How a table is converted.
struct TableOptions {
  const ConvertCommand* command = nullptr;
  std::string_view fileName;      // for the messages: FILE:LINE: ...
  bool keepGoing = false;         // go on past bad rows, writing their result columns empty
  std::optional<char> delimiter;  // fixed, or detected from the header
  TableFormat format = TableFormat::AsRead;
  // The duration read and written with a comma for its decimal point, as spreadsheets do where
  // that is the custom (a point still reads).
  bool decimalComma = false;
};

// How a conversion ended, which decides the exit status and whether an output file is kept.
enum class TableOutcome {
  Converted,    // every row converted
  BadRows,      // with keepGoing: some rows did not convert, every row was written
  Stopped,      // the input or a row stopped the conversion; what was written is incomplete
  WriteFailed,  // the output could not be written
};

// Converts the table from `in` to `out`, with one line on `messages` for each problem found.
TableOutcome ConvertTable(ByteSource& in, ByteSink& out, ByteSink& messages,
                          const TableOptions& options);
