#include "cli/table_reader.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

TableReader::TableReader(ByteSource& source, std::optional<char> delimiter)
    : m_source(source), m_delimiter(delimiter) {
  m_buffer.resize(kChunk);
}

bool TableReader::Fill() {
  if (m_atEnd) {
    return false;
  }
  const std::size_t unread = m_end - m_begin;
  if (m_begin > 0) {
    std::memmove(m_buffer.data(), m_buffer.data() + m_begin, unread);
    m_next -= std::min(m_next, m_begin);
    m_begin = 0;
    m_end = unread;
  }
  if (m_buffer.size() - m_end < kChunk) {
    m_buffer.resize(m_end + kChunk);  // only while a record is longer than the buffer
  }
  const std::size_t count = m_source.Read(m_buffer.data() + m_end, m_buffer.size() - m_end);
  if (count == 0) {
    m_atEnd = true;
    return false;
  }
  m_end += count;
  return true;
}

char TableReader::DetectDelimiter() {
  std::size_t scanned = m_begin;
  bool quoted = false;
  for (;;) {
    for (; scanned < m_end; ++scanned) {
      const char c = m_buffer[scanned];
      if (c == '"') {
        quoted = !quoted;
      } else if (!quoted && c == '\t') {
        return '\t';
      } else if (!quoted && c == '\n') {
        return ',';
      }
    }
    const std::size_t before = m_begin;
    if (m_end - m_begin > kMaxRecord || !Fill()) {
      return ',';
    }
    scanned -= before - m_begin;  // Fill moved the bytes to the front
  }
}

void TableReader::Start() {
  m_started = true;
  while (m_end - m_begin < kByteOrderMark.size() && Fill()) {
  }
  if (std::string_view(m_buffer.data() + m_begin, m_end - m_begin).starts_with(kByteOrderMark)) {
    m_byteOrderMark = true;
    m_begin += kByteOrderMark.size();
  }
  m_next = m_begin;
  if (!m_delimiter) {
    m_delimiter = DetectDelimiter();
  }
}

TableReader::Parse TableReader::ParseRecord() {
  m_fields.clear();
  m_malformed.reset();
  const char delimiter = Delimiter();
  const char* const bytes = m_buffer.data();
  std::size_t i = m_begin;
  if (i == m_end) {
    return m_atEnd ? Parse::End : Parse::NeedMore;
  }
  for (;;) {
    if (i == m_end && !m_atEnd) {
      return Parse::NeedMore;  // a field may start with a quote
    }
    Field field{i, i, i, i, false, false};
    if (i < m_end && bytes[i] == '"') {
      field.quoted = true;
      field.valueBegin = ++i;
      for (;;) {
        const void* quote = std::memchr(bytes + i, '"', m_end - i);
        if (quote == nullptr) {
          if (m_atEnd) {
            m_error = Error::UnclosedQuote;
            return Parse::Failed;
          }
          return Parse::NeedMore;
        }
        const auto at = static_cast<std::size_t>(static_cast<const char*>(quote) - bytes);
        if (at + 1 == m_end && !m_atEnd) {
          return Parse::NeedMore;  // a closing quote, or the first of two
        }
        if (at + 1 < m_end && bytes[at + 1] == '"') {
          field.escapes = true;
          i = at + 2;
          continue;
        }
        field.valueEnd = at;
        i = at + 1;
        break;
      }
    }
    // The whole of an unquoted field, or what follows a closing quote.
    const std::size_t text = i;
    while (i < m_end && bytes[i] != delimiter && bytes[i] != '\n') {
      ++i;
    }
    if (i == m_end && !m_atEnd) {
      return Parse::NeedMore;
    }
    std::size_t fieldEnd = i;
    const bool crlf =
        i < m_end && bytes[i] == '\n' && fieldEnd > text && bytes[fieldEnd - 1] == '\r';
    if (crlf) {
      --fieldEnd;
    }
    if (field.quoted && fieldEnd > text && !m_malformed) {
      m_malformed = m_fields.size();
    }
    if (!field.quoted) {
      field.valueEnd = fieldEnd;
    }
    field.rawEnd = fieldEnd;
    m_fields.push_back(field);
    if (i == m_end) {
      m_terminator = "";
      m_next = i;
      break;
    }
    if (bytes[i] == delimiter) {
      ++i;
      continue;
    }
    m_terminator = crlf ? "\r\n" : "\n";
    m_next = i + 1;
    break;
  }
  m_nextLine =
      m_line + static_cast<std::uint64_t>(std::count(bytes + m_begin, bytes + m_next, '\n'));
  return Parse::Complete;
}

TableReader::Status TableReader::Next() {
  if (m_error != Error::None) {
    return Status::Error;
  }
  if (!m_started) {
    Start();
  }
  m_begin = m_next;
  m_line = m_nextLine;
  for (;;) {
    switch (ParseRecord()) {
      case Parse::Complete:
        return Status::Record;
      case Parse::End:
        m_fields.clear();
        return m_source.Failed() ? (m_error = Error::ReadFailed, Status::Error) : Status::End;
      case Parse::Failed:
        return Status::Error;
      case Parse::NeedMore:
        break;
    }
    if (m_end - m_begin > kMaxRecord) {
      m_error = Error::TooLong;
      return Status::Error;
    }
    if (!Fill() && m_source.Failed()) {
      m_error = Error::ReadFailed;
      return Status::Error;
    }
  }
}

std::string_view TableReader::Raw(std::size_t field) const {
  const Field& f = m_fields[field];
  return {m_buffer.data() + f.rawBegin, f.rawEnd - f.rawBegin};
}

std::string_view TableReader::Value(std::size_t field, std::string& scratch) const {
  const Field& f = m_fields[field];
  const std::string_view value(m_buffer.data() + f.valueBegin, f.valueEnd - f.valueBegin);
  if (!f.escapes) {
    return value;
  }
  scratch.clear();
  for (std::size_t i = 0; i < value.size(); ++i) {
    scratch += value[i];
    if (value[i] == '"') {
      ++i;  // the second quote of ""
    }
  }
  return scratch;
}
