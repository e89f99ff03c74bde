#include "cli/byte_streams.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

std::size_t MemorySource::Read(char* buffer, std::size_t size) {
  const std::size_t count = std::min({size, m_chunk, m_bytes.size()});
  if (count > 0) {
    std::memcpy(buffer, m_bytes.data(), count);
  }
  m_bytes.remove_prefix(count);
  return count;
}

std::size_t FileSource::Read(char* buffer, std::size_t size) {
  errno = 0;
  const std::size_t count = std::fread(buffer, 1, size, m_file);
  if (count < size && std::ferror(m_file) != 0) {
    m_error = errno;
  }
  return count;
}

bool FileSink::Write(std::string_view bytes) {
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), m_file) == bytes.size()) {
    return true;
  }
  m_error = errno;
  return false;
}
