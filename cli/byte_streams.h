// Where the tool's bytes come from and go to: a file (standard input and output included) or, in
// the tests, the fuzzer and the benchmark, memory. The table reader and writer see only these two
// interfaces, so they run the same over either.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

// A stream of bytes to read, a chunk at a time.
class ByteSource {
 public:
  // Fills up to `size` bytes of `buffer`; 0 at the end of the stream or on a read error.
  virtual std::size_t Read(char* buffer, std::size_t size) = 0;
  // Whether the stream ended in a read error rather than at its end.
  virtual bool Failed() const { return false; }
  // The errno value of the read error, 0 if the stream does not know it.
  virtual int LastError() const { return 0; }

 protected:
  ~ByteSource() = default;
};

// A stream of bytes to write.
class ByteSink {
 public:
  // Writes all of `bytes`; false on a write error.
  virtual bool Write(std::string_view bytes) = 0;
  // The errno value of the last failed write, 0 if the stream does not know it.
  virtual int LastError() const { return 0; }

 protected:
  ~ByteSink() = default;
};

// Bytes held in memory, read in chunks of at most `chunk` bytes so that a caller can exercise every
// place where a record may be split between two reads.
class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::string_view bytes, std::size_t chunk = static_cast<std::size_t>(-1))
      : m_bytes(bytes), m_chunk(chunk) {}
  std::size_t Read(char* buffer, std::size_t size) override;

 private:
  std::string_view m_bytes;
  std::size_t m_chunk;
};

// Appends everything written to a string.
class StringSink final : public ByteSink {
 public:
  bool Write(std::string_view bytes) override {
    text.append(bytes);
    return true;
  }
  std::string text;
};

// An open C stream, which the caller opens in binary mode and closes.
class FileSource final : public ByteSource {
 public:
  explicit FileSource(std::FILE* file) : m_file(file) {}
  std::size_t Read(char* buffer, std::size_t size) override;
  bool Failed() const override { return std::ferror(m_file) != 0; }
  int LastError() const override { return m_error; }

 private:
  std::FILE* m_file;
  int m_error = 0;
};

class FileSink final : public ByteSink {
 public:
  explicit FileSink(std::FILE* file) : m_file(file) {}
  bool Write(std::string_view bytes) override;
  int LastError() const override { return m_error; }

 private:
  std::FILE* m_file;
  int m_error = 0;
};
