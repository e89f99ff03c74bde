#include "cli/table_conversion.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "cli/table_reader.h"

namespace {

// Collects output and hands it to the sink in large pieces. The result fields are written by the
// core straight into the buffer, which is why it keeps its own count of the bytes in use.
class BufferedOutput {
 public:
  explicit BufferedOutput(ByteSink& sink) : m_sink(sink), m_buffer(kFlushAt * 2) {}

  void Append(std::string_view bytes) {
    std::copy(bytes.begin(), bytes.end(), Room(bytes.size()));
    m_used += bytes.size();
    if (m_used >= kFlushAt) {
      Flush();
    }
  }
  void Append(char c) {
    *Room(1) = c;
    ++m_used;
  }
  void AppendField(const EffectValues& values, const FieldRow& row) {
    char* const at = Room(kMaxFieldText);
    m_used += static_cast<std::size_t>(WriteFieldText(at, values, row) - at);
  }
  bool Failed() const { return m_failed; }
  // False once a write has failed.
  bool Flush() {
    if (!m_failed && m_used > 0) {
      m_failed = !m_sink.Write({m_buffer.data(), m_used});
    }
    m_used = 0;
    return !m_failed;
  }

 private:
  // Where `size` more bytes go, the buffer grown first if they do not fit (a field of a long row).
  char* Room(std::size_t size) {
    if (m_buffer.size() - m_used < size) [[unlikely]] {
      Grow(size);
    }
    return m_buffer.data() + m_used;
  }
  [[gnu::noinline]] void Grow(std::size_t size) {
    m_buffer.resize(std::max(m_buffer.size() * 2, m_used + size));
  }

  static constexpr std::size_t kFlushAt = std::size_t{1} << 16;
  ByteSink& m_sink;
  std::vector<char> m_buffer;
  std::size_t m_used = 0;
  bool m_failed = false;
};

constexpr std::size_t kNoColumn = static_cast<std::size_t>(-1);
constexpr std::size_t kMaxResults = 5;
static_assert(std::size(kDamagesResults) <= kMaxResults &&
              std::size(kParametersResults) <= kMaxResults);

// One table through one command: the header read into a plan of the columns, then each row read,
// converted and written in its turn.
class TableConversion {
 public:
  TableConversion(ByteSource& in, ByteSink& out, ByteSink& messages, const TableOptions& options)
      : m_reader(in, options.delimiter),
        m_out(out),
        m_messages(messages),
        m_options(options),
        m_command(*options.command) {}

  TableOutcome Run();

 private:
  bool ReadHeader();
  // Reads the current row's inputs and converts them; false, with its messages, if it does not.
  bool ConvertRow();
  void WriteRow(bool converted);
  void ReportReaderError();
  void Report(std::uint64_t line, std::string_view column, std::string_view text);

  TableReader m_reader;
  BufferedOutput m_out;
  ByteSink& m_messages;
  const TableOptions& m_options;
  const ConvertCommand& m_command;

  std::size_t m_headerFields = 0;
  std::vector<std::string> m_headerNames;
  std::array<std::size_t, 3> m_inputColumns{};   // each input's column, in column order
  std::array<const FieldRow*, 3> m_inputRows{};  // and its field
  std::vector<std::size_t> m_resultAt;           // per header column: result index or none
  std::vector<std::size_t> m_appended;           // results added after the header's columns
  std::array<const FieldRow*, kMaxResults> m_resultRows{};  // the fields the command writes
  EffectValues m_values;  // the current row's values, once converted
  std::string m_scratch;
};

void TableConversion::Report(std::uint64_t line, std::string_view column, std::string_view text) {
  std::string message(m_options.fileName);
  message.append(":").append(std::to_string(line)).append(": ");
  if (!column.empty()) {
    message.append("column ").append(column).append(": ");
  }
  message.append(text).append("\n");
  static_cast<void>(m_messages.Write(message));
}

void TableConversion::ReportReaderError() {
  switch (m_reader.GetError()) {
    case TableReader::Error::UnclosedQuote:
      Report(m_reader.Line(), {}, "a quoted field is not closed before the end of the input");
      break;
    case TableReader::Error::TooLong:
      Report(m_reader.Line(), {}, "the row is longer than 1 MiB");
      break;
    case TableReader::Error::ReadFailed:
    case TableReader::Error::None:
      Report(m_reader.Line(), {}, "the input could not be read");
      break;
  }
}

bool TableConversion::ReadHeader() {
  const TableReader::Status status = m_reader.Next();
  if (status == TableReader::Status::Error) {
    ReportReaderError();
    return false;
  }
  if (status == TableReader::Status::End) {
    Report(1, {}, "the table is empty: its first line must name the columns");
    return false;
  }
  m_headerFields = m_reader.FieldCount();
  for (std::size_t i = 0; i < m_headerFields; ++i) {
    m_headerNames.emplace_back(m_reader.Value(i, m_scratch));
  }
  if (const auto field = m_reader.MalformedField()) {
    Report(m_reader.Line(), m_headerNames[*field], "text after the closing quote");
    return false;
  }

  const auto columnsNamed = [&](std::string_view name) {
    std::vector<std::size_t> columns;
    for (std::size_t i = 0; i < m_headerFields; ++i) {
      if (m_headerNames[i] == name) {
        columns.push_back(i);
      }
    }
    return columns;
  };
  bool usable = true;
  std::array<std::pair<std::size_t, const FieldRow*>, 3> inputs{};
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    const FieldRow& row = RowOf(m_command.inputs[i]);
    const auto columns = columnsNamed(row.name);
    if (columns.size() != 1) {
      Report(m_reader.Line(), row.name,
             columns.empty() ? "missing from the header" : "named more than once in the header");
      usable = false;
      continue;
    }
    inputs[i] = {columns.front(), &row};
  }
  m_resultAt.assign(m_headerFields, kNoColumn);
  for (std::size_t r = 0; r < m_command.results.size(); ++r) {
    const FieldRow& row = RowOf(m_command.results[r]);
    m_resultRows[r] = &row;
    const auto columns = columnsNamed(row.name);
    if (columns.size() > 1) {
      Report(m_reader.Line(), row.name, "named more than once in the header");
      usable = false;
    } else if (columns.empty()) {
      m_appended.push_back(r);
    } else {
      m_resultAt[columns.front()] = r;
    }
  }
  if (!usable) {
    return false;
  }
  std::sort(inputs.begin(), inputs.end());
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    m_inputColumns[i] = inputs[i].first;
    m_inputRows[i] = inputs[i].second;
  }

  if (m_reader.HadByteOrderMark()) {
    m_out.Append("\xEF\xBB\xBF");
  }
  for (std::size_t i = 0; i < m_headerFields; ++i) {
    if (i > 0) {
      m_out.Append(m_reader.Delimiter());
    }
    m_out.Append(m_reader.Raw(i));
  }
  for (const std::size_t r : m_appended) {
    m_out.Append(m_reader.Delimiter());
    m_out.Append(RowOf(m_command.results[r]).name);
  }
  m_out.Append(m_reader.Terminator());
  return true;
}

bool TableConversion::ConvertRow() {
  const std::size_t fields = m_reader.FieldCount();
  if (fields != m_headerFields) {
    Report(m_reader.Line(), {},
           "the row has " + std::to_string(fields) + (fields == 1 ? " field" : " fields") +
               ", the header " + std::to_string(m_headerFields));
    return false;
  }
  if (const auto field = m_reader.MalformedField()) {
    Report(m_reader.Line(), m_headerNames[*field], "text after the closing quote");
    return false;
  }
  m_values = EffectValues{};
  bool read = true;
  for (std::size_t i = 0; i < m_inputColumns.size(); ++i) {
    const FieldRow& row = *m_inputRows[i];
    if (const auto failure =
            ReadField(m_values, row, m_reader.Value(m_inputColumns[i], m_scratch))) {
      Report(m_reader.Line(), row.name, failure->Message());
      read = false;
    }
  }
  if (!read) {
    return false;
  }
  m_command.convert(m_values);
  return true;
}

void TableConversion::WriteRow(bool converted) {
  const char delimiter = m_reader.Delimiter();
  const std::size_t fields = m_reader.FieldCount();
  const auto writeResult = [&](std::size_t r) {
    if (converted) {
      m_out.AppendField(m_values, *m_resultRows[r]);
    }
  };
  // A ragged row is made as wide as the header: missing fields are written empty, and the fields
  // beyond the header's follow the added columns, so that every column stays in its place.
  for (std::size_t i = 0; i < m_headerFields; ++i) {
    if (i > 0) {
      m_out.Append(delimiter);
    }
    if (m_resultAt[i] != kNoColumn) {
      writeResult(m_resultAt[i]);
    } else if (i < fields) {
      m_out.Append(m_reader.Raw(i));
    }
  }
  for (const std::size_t r : m_appended) {
    m_out.Append(delimiter);
    writeResult(r);
  }
  for (std::size_t i = m_headerFields; i < fields; ++i) {
    m_out.Append(delimiter);
    m_out.Append(m_reader.Raw(i));
  }
  m_out.Append(m_reader.Terminator());
}

TableOutcome TableConversion::Run() {
  if (!ReadHeader()) {
    return TableOutcome::Stopped;
  }
  bool badRows = false;
  TableReader::Status status = TableReader::Status::Record;
  // A failed write ends the run at once: nothing read after it could be written.
  while (!m_out.Failed() && (status = m_reader.Next()) == TableReader::Status::Record) {
    if (m_reader.Blank()) {
      m_out.Append(m_reader.Terminator());
      continue;
    }
    const bool converted = ConvertRow();
    if (!converted) {
      badRows = true;
      if (!m_options.keepGoing) {
        break;
      }
    }
    WriteRow(converted);
  }
  if (status == TableReader::Status::Error) {
    ReportReaderError();
  }
  if (!m_out.Flush()) {
    return TableOutcome::WriteFailed;
  }
  if (status == TableReader::Status::Error || (badRows && !m_options.keepGoing)) {
    return TableOutcome::Stopped;
  }
  return badRows ? TableOutcome::BadRows : TableOutcome::Converted;
}

}  // namespace

TableOutcome ConvertTable(ByteSource& in, ByteSink& out, ByteSink& messages,
                          const TableOptions& options) {
  return TableConversion(in, out, messages, options).Run();
}
