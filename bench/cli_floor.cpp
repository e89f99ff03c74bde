// The floor for quelmire-convert's tables: standard input read through the tool's table reader
// and every record written back unchanged to standard output in 64 KiB writes, with no
// conversion, so that bench/cli-callgrind.sh can measure both programs the same way.
#include <cstdio>
#include <string>

#include "cli/byte_streams.h"
#include "cli/table_reader.h"

int main() {
  FileSource in(stdin);
  FileSink out(stdout);
  TableReader reader(in);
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
        return 1;
      }
      buffer.clear();
    }
  }
  return out.Write(buffer) && std::fflush(stdout) == 0 ? 0 : 1;
}
