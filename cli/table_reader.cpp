#include "cli/table_reader.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

TableReader::TableReader(ByteSource& source, std::optional<char> delimiter)
    : m_source(source), m_delimiter(delimiter) {
  m_buffer.resize(kChunk + 1);
  m_buffer[0] = '\n';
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
  if (m_buffer.size() - m_end < kChunk + 1) {
    m_buffer.resize(m_end + kChunk + 1);  // only while a record is longer than the buffer
  }
  // One byte is kept past what is read for the sentinel the field scan stops at.
  const std::size_t count = m_source.Read(m_buffer.data() + m_end, m_buffer.size() - m_end - 1);
  m_end += count;
  m_buffer[m_end] = '\n';
  if (count == 0) {
    m_atEnd = true;
    return false;
  }
  return true;
}

char TableReader::DetectDelimiter() {
  constexpr char kCandidates[] = {'\t', ';', ','};
  std::size_t counts[std::size(kCandidates)] = {};
  const auto decide = [&] {
    std::size_t best = std::size(kCandidates) - 1;  // comma, if none is found
    std::size_t bestCount = 0;
    for (std::size_t i = 0; i < std::size(kCandidates); ++i) {
      if (counts[i] > bestCount) {
        best = i;
        bestCount = counts[i];
      }
    }
    return kCandidates[best];
  };
  std::size_t scanned = m_begin;
  bool quoted = false;
  for (;;) {
    for (; scanned < m_end; ++scanned) {
      const char c = m_buffer[scanned];
      if (c == '"') {
        quoted = !quoted;
      } else if (!quoted && (c == '\n' || c == '\r')) {
        return decide();
      } else if (!quoted) {
        for (std::size_t i = 0; i < std::size(kCandidates); ++i) {
          counts[i] += c == kCandidates[i] ? 1 : 0;
        }
      }
    }
    const std::size_t before = m_begin;
    if (m_end - m_begin > kMaxRecord || !Fill()) {
      return decide();
    }
    scanned -= before - m_begin;  // Fill moved the bytes to the front
  }
}

namespace {

// The bytes an unquoted field stops at, for one delimiter: the delimiter, LF and CR.
struct StopBytes {
  explicit StopBytes(char delimiter) {
    stops[static_cast<unsigned char>(delimiter)] = true;
    stops[static_cast<unsigned char>('\n')] = true;
    stops[static_cast<unsigned char>('\r')] = true;
  }
  bool stops[256] = {};
};

const StopBytes& StopsFor(char delimiter) {
  static const StopBytes comma(','), semicolon(';'), tab('\t');
  return delimiter == '\t' ? tab : delimiter == ';' ? semicolon : comma;
}

}  // namespace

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
  m_stops = StopsFor(*m_delimiter).stops;
}

namespace {

// The line ends in a quoted field's text: LF, CRLF and a lone CR each count one.
std::uint64_t CountLineEnds(const char* begin, const char* end) {
  std::uint64_t count = 0;
  for (const char* c = begin; c < end; ++c) {
    count += *c == '\n' || (*c == '\r' && (c + 1 == end || c[1] != '\n')) ? 1 : 0;
  }
  return count;
}

}  // namespace

TableReader::Parse TableReader::ParseRecord() {
  m_fields.clear();
  m_malformed.reset();
  m_lineEnds = 0;
  const char delimiter = Delimiter();
  const bool* const stops = m_stops;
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
      m_lineEnds += CountLineEnds(bytes + field.valueBegin, bytes + field.valueEnd);
    }
    // The whole of an unquoted field, or what follows a closing quote: the sentinel LF past the
    // last byte read ends the scan without a bound to check.
    const std::size_t text = i;
    while (!stops[static_cast<unsigned char>(bytes[i])]) {
      ++i;
    }
    i = std::min(i, m_end);
    // At the end of what is read, or on a CR whose LF may be in the next read.
    if ((i == m_end || (bytes[i] == '\r' && i + 1 == m_end)) && !m_atEnd) {
      return Parse::NeedMore;
    }
    const std::size_t fieldEnd = i;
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
    const bool crlf = bytes[i] == '\r' && i + 1 < m_end && bytes[i + 1] == '\n';
    m_terminator = crlf ? "\r\n" : bytes[i] == '\r' ? "\r" : "\n";
    m_next = i + m_terminator.size();
    ++m_lineEnds;
    break;
  }
  if (m_next - m_begin - m_terminator.size() > kMaxRecord) {
    m_error = Error::TooLong;
    return Parse::Failed;
  }
  m_nextLine = m_line + m_lineEnds;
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
    if (m_end - m_begin > kMaxRecord + 2) {  // too long whatever line end follows
      m_error = Error::TooLong;
      return Status::Error;
    }
    if (!Fill() && m_source.Failed()) {
      m_error = Error::ReadFailed;
      return Status::Error;
    }
  }
}

bool TableReader::BlankField() const {
  if (m_fields[0].quoted) {
    return false;
  }
  const std::string_view raw = Raw(0);
  return raw.find_first_not_of(" \t") == std::string_view::npos;
}

std::string_view TableReader::Raw(std::size_t field) const {
  const Field& f = m_fields[field];
  return {m_buffer.data() + f.rawBegin, f.rawEnd - f.rawBegin};
}

std::string_view TableReader::Unescaped(std::string_view value, std::string& scratch) {
  scratch.clear();
  for (std::size_t i = 0; i < value.size(); ++i) {
    scratch += value[i];
    if (value[i] == '"') {
      ++i;  // the second quote of ""
    }
  }
  return scratch;
}
