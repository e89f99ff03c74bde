// quelmire-convert: the calculator's two conversions on the command line. Standard input and
// output are in binary mode, so that a table's line ends pass through as they are; the messages on
// standard error keep the system's own line ends.
#include <cstdio>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "cli/byte_streams.h"
#include "cli/run.h"

int main(int argc, char** argv) {
#ifdef _WIN32
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  FileSource in(stdin);
  FileSink out(stdout);
  FileSink err(stderr);
  int status = RunConvert(arguments, {in, out, err});
  if (std::fflush(stdout) != 0 && status == kExitSuccess) {
    std::fputs("quelmire-convert: standard output: cannot write\n", stderr);
    status = kExitBadInput;
  }
  return status;
}
