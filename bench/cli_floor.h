// The floor the table benchmarks measure quelmire-convert against: every record of a table read
// and written back unchanged, field by field, in writes of 64 KiB, with no conversion. Where the
// bytes come from and go is the caller's.
#pragma once

#include <cstddef>
#include <string>

#include "cli/byte_streams.h"
#include "cli/table_reader.h"

// False if a write fails.
inline bool CopyRecords(TableReader& reader, ByteSink& out) {
  std::string buffer;
  while (reader.Next() == TableReader::Status::Record) {
    for (std::size_t i = 0; i < reader.FieldCount(); ++i) {
      if (i > 0) {
        buffer += reader.Delimiter();
      }
      buffer.append(reader.Raw(i));
    }
    buffer.append(reader.Terminator());
    if (buffer.size() >= std::size_t{1} << 16) {
      if (!out.Write(buffer)) {
        return false;
      }
      buffer.clear();
    }
  }
  return out.Write(buffer);
}
