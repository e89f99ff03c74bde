#include "cli/utf16.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void AppendUnit(std::string& out, std::uint16_t unit, bool bigEndian) {
  const auto high = static_cast<char>(unit >> 8);
  const auto low = static_cast<char>(unit & 0xFF);
  out += bigEndian ? high : low;
  out += bigEndian ? low : high;
}

}  // namespace

bool Utf16Source::Decode() {
  if (m_ended) {
    return false;
  }
  char chunk[1 << 14];
  const std::size_t count = m_raw.Read(chunk, sizeof chunk);
  if (count == 0) {
    m_ended = true;
  }
  m_raw_bytes.append(chunk, count);
  m_text.erase(0, m_taken);
  m_taken = 0;
  const auto unitAt = [&](std::size_t i) {
    const auto first = static_cast<unsigned char>(m_raw_bytes[i]);
    const auto second = static_cast<unsigned char>(m_raw_bytes[i + 1]);
    return static_cast<std::uint16_t>(m_bigEndian ? (first << 8) | second : (second << 8) | first);
  };
  std::size_t i = 0;
  for (; i + 1 < m_raw_bytes.size(); i += 2) {
    const std::uint16_t unit = unitAt(i);
    if (unit >= 0xD800 && unit < 0xDC00) {
      if (i + 3 >= m_raw_bytes.size() && !m_ended) {
        break;  // the pair's second half is in the next chunk
      }
      const std::uint16_t next = i + 3 < m_raw_bytes.size() ? unitAt(i + 2) : 0;
      if (next >= 0xDC00 && next < 0xE000) {
        const char32_t high = char32_t{unit} - char32_t{0xD800};
        const char32_t low = char32_t{next} - char32_t{0xDC00};
        AppendUtf8(m_text, char32_t{0x10000} + (high << 10) + low);
        i += 2;
      } else {
        AppendUtf8(m_text, kReplacement);
      }
    } else if (unit >= 0xDC00 && unit < 0xE000) {
      AppendUtf8(m_text, kReplacement);
    } else {
      AppendUtf8(m_text, unit);
    }
  }
  m_raw_bytes.erase(0, i);
  if (m_ended && !m_raw_bytes.empty()) {
    AppendUtf8(m_text, kReplacement);  // an odd last byte
    m_raw_bytes.clear();
  }
  return !m_text.empty() || !m_ended;
}

std::size_t Utf16Source::Read(char* buffer, std::size_t size) {
  while (m_taken == m_text.size()) {
    if (!Decode()) {
      return 0;
    }
  }
  const std::size_t count = std::min(size, m_text.size() - m_taken);
  std::memcpy(buffer, m_text.data() + m_taken, count);
  m_taken += count;
  return count;
}

bool Utf16Sink::Write(std::string_view bytes) {
  m_partial.append(bytes);
  m_units.assign(m_marked      ? std::string_view()
                 : m_bigEndian ? kUtf16BigEndianMark
                               : kUtf16LittleEndianMark);
  m_marked = true;
  std::size_t i = 0;
  while (i < m_partial.size()) {
    const auto lead = static_cast<unsigned char>(m_partial[i]);
    const std::size_t length = lead < 0x80    ? 1
                               : lead >= 0xF0 ? 4
                               : lead >= 0xE0 ? 3
                               : lead >= 0xC0 ? 2
                                              : 1;
    if (i + length > m_partial.size()) {
      break;  // the rest of the sequence comes with the next write
    }
    char32_t c = length == 1 ? (lead < 0x80 ? char32_t{lead} : kReplacement)
                             : static_cast<char32_t>(lead & (0x7F >> length));
    for (std::size_t k = 1; k < length; ++k) {
      c = (c << 6) | (static_cast<unsigned char>(m_partial[i + k]) & 0x3F);
    }
    if (c >= 0x10000) {
      AppendUnit(m_units, static_cast<std::uint16_t>(0xD800 + ((c - 0x10000) >> 10)), m_bigEndian);
      AppendUnit(m_units, static_cast<std::uint16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)),
                 m_bigEndian);
    } else {
      AppendUnit(m_units, static_cast<std::uint16_t>(c), m_bigEndian);
    }
    i += length;
  }
  m_partial.erase(0, i);
  return m_out.Write(m_units);
}

std::size_t PrefixedSource::Read(char* buffer, std::size_t size) {
  if (m_taken < m_head.size()) {
    const std::size_t count = std::min(size, m_head.size() - m_taken);
    std::memcpy(buffer, m_head.data() + m_taken, count);
    m_taken += count;
    return count;
  }
  return m_rest.Read(buffer, size);
}
