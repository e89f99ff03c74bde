// UTF-16 tables, as a spreadsheet's "Unicode text" export writes them: a source that reads the
// bytes of UTF-16 (little- or big-endian, its byte-order mark already taken) as UTF-8, and a sink
// that writes UTF-8 out as UTF-16 in the same order. A unit that is not UTF-16 (a lone surrogate,
// an odd last byte) reads as U+FFFD. Which order a table is in, and when to use these, is the
// caller's.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "cli/byte_streams.h"

// The byte-order marks of UTF-16.
inline constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
inline constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";

class Utf16Source final : public ByteSource {
 public:
  Utf16Source(ByteSource& raw, bool bigEndian) : m_raw(raw), m_bigEndian(bigEndian) {}
  std::size_t Read(char* buffer, std::size_t size) override;
  bool Failed() const override { return m_raw.Failed(); }
  int LastError() const override { return m_raw.LastError(); }

 private:
  bool Decode();  // turns the next raw chunk into m_text; false at the end

  ByteSource& m_raw;
  bool m_bigEndian;
  std::string m_raw_bytes;  // a unit or surrogate pair cut by the previous chunk
  std::string m_text;       // decoded, not yet read
  std::size_t m_taken = 0;
  bool m_ended = false;
};

// Writes the byte-order mark before the first bytes, so that an output never begun stays empty.
class Utf16Sink final : public ByteSink {
 public:
  Utf16Sink(ByteSink& out, bool bigEndian) : m_out(out), m_bigEndian(bigEndian) {}
  bool Write(std::string_view bytes) override;
  int LastError() const override { return m_out.LastError(); }

 private:
  ByteSink& m_out;
  bool m_bigEndian;
  std::string m_partial;  // a UTF-8 sequence cut by the previous write
  std::string m_units;
  bool m_marked = false;
};

// A source that gives `head` (bytes already read from `rest`) before the rest.
class PrefixedSource final : public ByteSource {
 public:
  PrefixedSource(std::string head, ByteSource& rest) : m_head(std::move(head)), m_rest(rest) {}
  std::size_t Read(char* buffer, std::size_t size) override;
  bool Failed() const override { return m_rest.Failed(); }
  int LastError() const override { return m_rest.LastError(); }

 private:
  std::string m_head;
  std::size_t m_taken = 0;
  ByteSource& m_rest;
};
