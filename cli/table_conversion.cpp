#include "cli/table_conversion.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "cli/output_file.h"
#include "cli/table_reader.h"
#include "cli/text_shown.h"
#include "cli/utf16.h"
#include "core/text_forms.h"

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
  // The text `write(at)` puts at `at`, at most kMaxFieldText bytes.
  template <typename Write>
  void AppendWritten(Write&& write) {
    char* const at = Room(kMaxFieldText);
    m_used += static_cast<std::size_t>(write(at) - at);
  }
  // A field's text quoted for a delimited table, where it needs to be.
  void AppendQuoted(std::string_view text, char delimiter) {
    const bool plain = text.find_first_of(delimiter == ','   ? std::string_view(",\"\r\n")
                                          : delimiter == ';' ? std::string_view(";\"\r\n")
                                                             : std::string_view("\t\"\r\n")) ==
                       std::string_view::npos;
    if (plain) {
      Append(text);
      return;
    }
    Append('"');
    for (const char c : text) {
      if (c == '"') {
        Append('"');
      }
      Append(c);
    }
    Append('"');
  }
  // A JSON string.
  void AppendJson(std::string_view text) {
    Append('"');
    for (const char c : text) {
      const auto byte = static_cast<unsigned char>(c);
      if (c == '"' || c == '\\') {
        Append('\\');
        Append(c);
      } else if (byte < 0x20) {
        constexpr char kHex[] = "0123456789abcdef";
        Append("\\u00");
        Append(kHex[byte >> 4]);
        Append(kHex[byte & 0xF]);
      } else {
        Append(c);
      }
    }
    Append('"');
  }
  // Room for `size` more bytes, written through the pointer and then handed back with Commit.
  char* Reserve(std::size_t size) { return Room(size); }
  void Commit(const char* end) {
    m_used = static_cast<std::size_t>(end - m_buffer.data());
    if (m_used >= kFlushAt) {
      Flush();
    }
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

// A header name as it is matched: without surrounding blanks, in lower case.
std::string MatchedName(std::string_view name) {
  const std::size_t first = name.find_first_not_of(" \t");
  if (first == std::string_view::npos) {
    return {};
  }
  name = name.substr(first, name.find_last_not_of(" \t") - first + 1);
  std::string matched(name);
  for (char& c : matched) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return matched;
}

std::string_view DelimiterName(char delimiter) {
  return delimiter == '\t' ? "tabs" : delimiter == ';' ? "semicolons" : "commas";
}

// A field the table reads or writes, its member resolved once from the row's variant so that
// each row goes straight to the core's text form of its kind. Exactly one member is set.
struct TypedField {
  TypedField() = default;
  explicit TypedField(const FieldRow& fieldRow)
      : row(&fieldRow),
        whole(std::holds_alternative<std::uint32_t EffectValues::*>(fieldRow.value)
                  ? std::get<std::uint32_t EffectValues::*>(fieldRow.value)
                  : nullptr),
        decimal(whole == nullptr ? std::get<float EffectValues::*>(fieldRow.value) : nullptr) {}

  // Reads the text into the value; false, the value untouched, where it does not read.
  bool Read(EffectValues& values, std::string_view text) const {
    if (whole != nullptr) {
      const auto value = ParseUnsigned(text);
      if (value) {
        values.*whole = *value;
      }
      return value.has_value();
    }
    const auto value = ParseDuration(text);
    if (value) {
      values.*decimal = *value;
    }
    return value.has_value();
  }
  char* Write(char* out, const EffectValues& values) const {
    return whole != nullptr ? WriteUnsigned(out, values.*whole)
                            : WriteDuration(out, values.*decimal);
  }

  const FieldRow* row = nullptr;
  std::uint32_t EffectValues::*whole = nullptr;
  float EffectValues::*decimal = nullptr;
};

// One table through one command: the header read into a plan of the columns, then each row read,
// converted and written in its turn.
class TableConversion {
 public:
  TableConversion(ByteSource& in, ByteSink& out, ByteSink& messages, const TableOptions& options)
      : m_in(in),
        m_reader(in, options.delimiter),
        m_out(out),
        m_messages(messages),
        m_options(options),
        m_command(*options.command) {}

  TableOutcome Run();

 private:
  // How the fields are written, chosen once the header has shown the input's delimiter.
  enum class Writing {
    Raw,       // the input's own delimiter: fields passed through as read
    Requoted,  // another delimiter: each field's text, quoted for it
    Json,      // one JSON object a row
  };

  bool ReadHeader();
  bool PlanColumns();
  void WriteHeader();
  // Reads the current row's inputs and converts them; false, with its messages, if it does not.
  bool ConvertRow();
  void WriteRow(bool converted);
  // A converted row of the header's width in the input's own form: its runs of passed fields
  // and its results written by one plan, into room reserved once.
  void WriteConvertedRow();
  void WritePassed(std::size_t field);
  void WriteResult(std::size_t result, bool converted);
  void WriteKey(std::string_view name, bool first);
  void ReportReaderError();
  void Report(std::uint64_t line, std::string_view column, std::string_view text);

  ByteSource& m_in;
  TableReader m_reader;
  BufferedOutput m_out;
  ByteSink& m_messages;
  const TableOptions& m_options;
  const ConvertCommand& m_command;

  Writing m_writing = Writing::Raw;
  char m_outDelimiter = ',';
  std::size_t m_headerFields = 0;
  std::vector<std::string> m_headerNames;
  std::array<std::size_t, 3> m_inputColumns{};  // each input's column, in column order
  std::array<TypedField, 3> m_inputRows{};      // and its field
  std::vector<std::size_t> m_resultAt;          // per header column: result index or none
  std::vector<std::size_t> m_appended;          // results added after the header's columns
  // Per column that is not a result: one past the last of the run of such columns it starts,
  // which a row of the header's width writes as one span.
  std::vector<std::size_t> m_runEnd;
  // The pieces of such a row in order, each after a delimiter but the first: a run of passed
  // fields (first, last) or a result (kNoColumn, result).
  std::vector<std::pair<std::size_t, std::size_t>> m_rowPlan;
  bool m_plannedRows = false;  // WriteConvertedRow writes the converted rows
  std::array<TypedField, kMaxResults> m_resultRows{};  // the fields the command writes
  // Per result: written as the core writes it, without a decimal comma put in.
  std::array<bool, kMaxResults> m_plainResult{};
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
      Report(m_reader.Line(), {},
             "the row is longer than " + std::to_string(TableReader::kMaxRecord) + " bytes");
      break;
    case TableReader::Error::ReadFailed:
    case TableReader::Error::None:
      Report(m_reader.Line(), {}, "the input could not be read: " + SystemReason(m_in.LastError()));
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
  if (!PlanColumns()) {
    return false;
  }
  switch (m_options.format) {
    case TableFormat::AsRead:
      m_outDelimiter = m_reader.Delimiter();
      break;
    case TableFormat::Csv:
      m_outDelimiter = ',';
      break;
    case TableFormat::Tsv:
      m_outDelimiter = '\t';
      break;
    case TableFormat::Json:
      break;
  }
  m_writing = m_options.format == TableFormat::Json    ? Writing::Json
              : m_outDelimiter == m_reader.Delimiter() ? Writing::Raw
                                                       : Writing::Requoted;
  for (std::size_t r = 0; r < m_command.results.size(); ++r) {
    // JSON numbers have a point whatever the table's custom.
    m_plainResult[r] =
        !m_options.decimalComma || m_resultRows[r].decimal == nullptr || m_writing == Writing::Json;
  }
  m_plannedRows =
      m_writing == Writing::Raw &&
      std::all_of(m_plainResult.begin(),
                  m_plainResult.begin() + static_cast<std::ptrdiff_t>(m_command.results.size()),
                  [](bool plain) { return plain; });
  for (std::size_t i = 0; i < m_headerFields;) {
    if (m_resultAt[i] != kNoColumn) {
      m_rowPlan.emplace_back(kNoColumn, m_resultAt[i]);
      ++i;
    } else {
      m_rowPlan.emplace_back(i, m_runEnd[i] - 1);
      i = m_runEnd[i];
    }
  }
  for (const std::size_t r : m_appended) {
    m_rowPlan.emplace_back(kNoColumn, r);
  }
  WriteHeader();
  return true;
}

bool TableConversion::PlanColumns() {
  std::vector<std::string> matched;
  for (const std::string& name : m_headerNames) {
    matched.push_back(MatchedName(name));
  }
  const auto columnsNamed = [&](std::string_view name) {
    std::vector<std::size_t> columns;
    for (std::size_t i = 0; i < m_headerFields; ++i) {
      if (matched[i] == name) {
        columns.push_back(i);
      }
    }
    return columns;
  };
  const auto headerAsRead = [&] {
    constexpr std::size_t kShownNames = 8;
    std::string text;
    for (std::size_t i = 0; i < std::min(m_headerFields, kShownNames); ++i) {
      text.append(i > 0 ? ", " : "").append(ShownValue(m_headerNames[i]));
    }
    if (m_headerFields > kShownNames) {
      text.append(", ... (" + std::to_string(m_headerFields) + " columns)");
    }
    return text + " (separated by " + std::string(DelimiterName(m_reader.Delimiter())) +
           "; see --delimiter)";
  };
  bool usable = true;
  std::array<std::pair<std::size_t, const FieldRow*>, 3> inputs{};
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    const FieldRow& row = RowOf(m_command.inputs[i]);
    const auto columns = columnsNamed(row.name);
    if (columns.size() != 1) {
      Report(m_reader.Line(), row.name,
             columns.empty() ? "missing from the header, which reads " + headerAsRead()
                             : std::string("named more than once in the header"));
      usable = false;
      continue;
    }
    inputs[i] = {columns.front(), &row};
  }
  m_resultAt.assign(m_headerFields, kNoColumn);
  for (std::size_t r = 0; r < m_command.results.size(); ++r) {
    const FieldRow& row = RowOf(m_command.results[r]);
    m_resultRows[r] = TypedField(row);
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
  m_runEnd.assign(m_headerFields, 0);
  for (std::size_t i = m_headerFields; i-- > 0;) {
    if (m_resultAt[i] == kNoColumn) {
      m_runEnd[i] =
          i + 1 < m_headerFields && m_resultAt[i + 1] == kNoColumn ? m_runEnd[i + 1] : i + 1;
    }
  }
  std::sort(inputs.begin(), inputs.end());
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    m_inputColumns[i] = inputs[i].first;
    m_inputRows[i] = TypedField(*inputs[i].second);
  }
  return true;
}

void TableConversion::WriteHeader() {
  if (m_writing == Writing::Json) {
    return;  // the names are each row's keys
  }
  if (m_reader.HadByteOrderMark()) {
    m_out.Append("\xEF\xBB\xBF");
  }
  for (std::size_t i = 0; i < m_headerFields; ++i) {
    if (i > 0) {
      m_out.Append(m_outDelimiter);
    }
    WritePassed(i);
  }
  for (const std::size_t r : m_appended) {
    m_out.Append(m_outDelimiter);
    m_out.Append(RowOf(m_command.results[r]).name);
  }
  m_out.Append(m_reader.Terminator());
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
    const TypedField& field = m_inputRows[i];
    std::string_view text = m_reader.Value(m_inputColumns[i], m_scratch);
    if (m_options.decimalComma && field.decimal != nullptr &&
        text.find(',') != std::string_view::npos) {
      std::string pointed(text);
      std::replace(pointed.begin(), pointed.end(), ',', '.');
      m_scratch = std::move(pointed);
      text = m_scratch;
    }
    if (field.Read(m_values, text)) {
      continue;
    }
    // The text that did not read, through the core's exchange for its message.
    if (const auto failure = ReadField(m_values, *field.row, text)) {
      Report(m_reader.Line(), field.row->name,
             ShownValue(m_reader.Value(m_inputColumns[i], m_scratch)) + ": " +
                 std::string(failure->Message()));
      read = false;
    }
  }
  if (!read) {
    return false;
  }
  m_command.convert(m_values);
  return true;
}

void TableConversion::WritePassed(std::size_t field) {
  switch (m_writing) {
    case Writing::Raw:
      m_out.Append(m_reader.Raw(field));
      break;
    case Writing::Requoted:
      m_out.AppendQuoted(m_reader.Value(field, m_scratch), m_outDelimiter);
      break;
    case Writing::Json:
      m_out.AppendJson(m_reader.Value(field, m_scratch));
      break;
  }
}

void TableConversion::WriteResult(std::size_t result, bool converted) {
  const TypedField& field = m_resultRows[result];
  if (!converted) {
    if (m_writing == Writing::Json) {
      m_out.Append("null");
    }
    return;
  }
  if (m_plainResult[result]) {
    m_out.AppendWritten([&](char* at) { return field.Write(at, m_values); });
    return;
  }
  char text[kMaxFieldText];
  char* const end = field.Write(text, m_values);
  std::replace(text, end, '.', ',');
  m_out.AppendQuoted({text, static_cast<std::size_t>(end - text)}, m_outDelimiter);
}

void TableConversion::WriteKey(std::string_view name, bool first) {
  m_out.Append(first ? "{" : ", ");
  m_out.AppendJson(name);
  m_out.Append(": ");
}

void TableConversion::WriteConvertedRow() {
  constexpr std::size_t kLongestTerminator = 2;
  const std::size_t room = m_reader.Span(0, m_headerFields - 1).size() +
                           m_rowPlan.size() * (kMaxFieldText + 1) + kLongestTerminator;
  char* at = m_out.Reserve(room);
  for (const auto& [first, second] : m_rowPlan) {
    if (first == kNoColumn) {
      at = m_resultRows[second].Write(at, m_values);
    } else {
      const std::string_view span = m_reader.Span(first, second);
      at = std::copy(span.begin(), span.end(), at);
    }
    *at++ = m_outDelimiter;
  }
  const std::string_view terminator = m_reader.Terminator();
  at = std::copy(terminator.begin(), terminator.end(), at - 1);  // over the last delimiter
  m_out.Commit(at);
}

void TableConversion::WriteRow(bool converted) {
  const std::size_t fields = m_reader.FieldCount();
  if (converted && m_plannedRows && fields == m_headerFields) {
    WriteConvertedRow();
    return;
  }
  if (m_writing == Writing::Json) {
    // A ragged row's missing fields are null, its extra fields keyed by their column number.
    for (std::size_t i = 0; i < m_headerFields; ++i) {
      WriteKey(m_headerNames[i], i == 0);
      if (m_resultAt[i] != kNoColumn) {
        WriteResult(m_resultAt[i], converted);
      } else if (i < fields) {
        WritePassed(i);
      } else {
        m_out.Append("null");
      }
    }
    for (const std::size_t r : m_appended) {
      WriteKey(RowOf(m_command.results[r]).name, false);
      WriteResult(r, converted);
    }
    for (std::size_t i = m_headerFields; i < fields; ++i) {
      WriteKey(std::to_string(i + 1), false);
      WritePassed(i);
    }
    m_out.Append("}\n");
    return;
  }
  const char delimiter = m_outDelimiter;
  if (m_writing == Writing::Raw && fields == m_headerFields) {
    // The fields passed through go out as the spans they were read in.
    for (std::size_t i = 0; i < m_headerFields;) {
      if (i > 0) {
        m_out.Append(delimiter);
      }
      if (m_resultAt[i] != kNoColumn) {
        WriteResult(m_resultAt[i], converted);
        ++i;
      } else {
        m_out.Append(m_reader.Span(i, m_runEnd[i] - 1));
        i = m_runEnd[i];
      }
    }
    for (const std::size_t r : m_appended) {
      m_out.Append(delimiter);
      WriteResult(r, converted);
    }
    m_out.Append(m_reader.Terminator());
    return;
  }
  // A ragged row is made as wide as the header: missing fields are written empty, and the fields
  // beyond the header's follow the added columns, so that every column stays in its place.
  for (std::size_t i = 0; i < m_headerFields; ++i) {
    if (i > 0) {
      m_out.Append(delimiter);
    }
    if (m_resultAt[i] != kNoColumn) {
      WriteResult(m_resultAt[i], converted);
    } else if (i < fields) {
      WritePassed(i);
    }
  }
  for (const std::size_t r : m_appended) {
    m_out.Append(delimiter);
    WriteResult(r, converted);
  }
  for (std::size_t i = m_headerFields; i < fields; ++i) {
    m_out.Append(delimiter);
    WritePassed(i);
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
      if (m_writing != Writing::Json) {
        m_out.Append(m_reader.Raw(0));
        m_out.Append(m_reader.Terminator());
      }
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
  // A UTF-16 byte-order mark makes the table UTF-16: read as UTF-8, and written back as UTF-16 in
  // the same order with its mark (JSON is always UTF-8).
  std::string head(2, '\0');
  std::size_t got = 0;
  while (got < head.size()) {
    const std::size_t count = in.Read(head.data() + got, head.size() - got);
    if (count == 0) {
      break;
    }
    got += count;
  }
  head.resize(got);
  const bool little = head == kUtf16LittleEndianMark;
  if (little || head == kUtf16BigEndianMark) {
    Utf16Source decoded(in, !little);
    if (options.format == TableFormat::Json) {
      return TableConversion(decoded, out, messages, options).Run();
    }
    Utf16Sink encoded(out, !little);
    return TableConversion(decoded, encoded, messages, options).Run();
  }
  PrefixedSource whole(std::move(head), in);
  return TableConversion(whole, out, messages, options).Run();
}
