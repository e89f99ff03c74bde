// Reads a delimited table one record at a time, as RFC 4180 defines the format: fields split by
// the delimiter (comma, semicolon or tab), records by a line end (LF, CRLF or a lone CR, mixed as
// they come), a field in double quotes may hold the delimiter, line ends and "" for a quote. A
// UTF-8 byte-order mark at the start is skipped and remembered. Only the current record is held, in
// a buffer that grows to the longest record and no further, and each field is kept as its raw bytes
// so that a writer can pass it on unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/byte_streams.h"

class TableReader {
 public:
  enum class Status {
    Record,  // a record was read
    End,     // the input ended
    Error,   // the input cannot be read further (see GetError)
  };
  enum class Error {
    None,
    UnclosedQuote,  // a quoted field runs to the end of the input
    TooLong,        // a record is longer than kMaxRecord bytes, its line end not counted
    ReadFailed,     // the source reported a read error
  };

  static constexpr std::size_t kMaxRecord = std::size_t{1} << 20;
  static constexpr std::size_t kChunk = std::size_t{1} << 16;

  // `delimiter` fixes the delimiter; without it, the first line decides: of tab, semicolon and
  // comma, the one found most often outside quotes (a tie goes to the one named first), or comma
  // if none is.
  explicit TableReader(ByteSource& source, std::optional<char> delimiter = std::nullopt);

  Status Next();

  // The current record.
  std::size_t FieldCount() const { return m_fields.size(); }
  std::string_view Raw(std::size_t field) const;
  // The bytes from the first field to the last, both included, delimiters and all, as read.
  std::string_view Span(std::size_t first, std::size_t last) const {
    return {m_buffer.data() + m_fields[first].rawBegin,
            m_fields[last].rawEnd - m_fields[first].rawBegin};
  }
  // The field's text: its raw bytes, or for a quoted field, what the quotes enclose with ""
  // read as one quote (the unescaped text is made in `scratch` when it needs to be).
  std::string_view Value(std::size_t field, std::string& scratch) const {
    const Field& f = m_fields[field];
    const std::string_view value(m_buffer.data() + f.valueBegin, f.valueEnd - f.valueBegin);
    return f.escapes ? Unescaped(value, scratch) : value;
  }
  // The first field that has text after its closing quote, which CSV does not allow.
  std::optional<std::size_t> MalformedField() const { return m_malformed; }
  // The record's line end as read: "\n", "\r\n", "\r", or empty for a last line without one.
  std::string_view Terminator() const { return m_terminator; }
  // A line with nothing on it but spaces and tabs, which holds no record.
  bool Blank() const { return m_fields.size() == 1 && BlankField(); }
  // The line the record starts on, from 1.
  std::uint64_t Line() const { return m_line; }

  // What the input's first record showed.
  char Delimiter() const { return m_delimiter.value_or(','); }
  bool HadByteOrderMark() const { return m_byteOrderMark; }
  Error GetError() const { return m_error; }

 private:
  // The one field of the record is unquoted and has only spaces and tabs.
  bool BlankField() const;
  // A quoted field's text with each doubled quote made one, in `scratch`.
  static std::string_view Unescaped(std::string_view value, std::string& scratch);

  struct Field {
    std::size_t rawBegin, rawEnd;      // the bytes as read, quotes included
    std::size_t valueBegin, valueEnd;  // inside the quotes, for a quoted field
    bool quoted, escapes;
  };
  enum class Parse { Complete, End, NeedMore, Failed };

  Parse ParseRecord();
  bool Fill();  // moves the unread bytes to the front and reads more; false at the end of input
  void Start();
  char DetectDelimiter();

  ByteSource& m_source;
  std::string m_buffer;
  std::size_t m_begin = 0;  // the current record's first byte
  std::size_t m_end = 0;    // one past the last byte read
  std::size_t m_next = 0;   // where the next record starts
  bool m_atEnd = false;     // the source has no more bytes
  bool m_started = false;
  std::optional<char> m_delimiter;
  const bool* m_stops = nullptr;  // the bytes an unquoted field stops at, for the delimiter
  bool m_byteOrderMark = false;
  std::vector<Field> m_fields;
  std::optional<std::size_t> m_malformed;
  std::string_view m_terminator;
  std::uint64_t m_line = 0;
  std::uint64_t m_nextLine = 1;
  std::uint64_t m_lineEnds = 0;  // inside the current record's quoted fields
  Error m_error = Error::None;
};
