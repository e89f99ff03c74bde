// The floor for quelmire-convert's tables as a program: standard input copied to standard output
// record by record through the tool's table reader (cli_floor.h), so that bench/cli-callgrind.sh
// measures it the same way as the real program.
#include <cstdio>

#include "cli/byte_streams.h"
#include "cli/table_reader.h"
#include "cli_floor.h"

int main() {
  FileSource in(stdin);
  FileSink out(stdout);
  TableReader reader(in);
  return CopyRecords(reader, out) && std::fflush(stdout) == 0 ? 0 : 1;
}
