// quelmire-convert: the calculator's two conversions on the command line. Standard input and
// output are in binary mode, so that a table's line ends pass through as they are; the text the
// tool makes itself (one effect, the help) ends its lines as the system does, as do the messages
// on standard error. On Windows the arguments are read as UTF-16 and passed on as UTF-8, the form
// every name takes inside the tool.
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "cli/byte_streams.h"
#include "cli/output_file.h"
#include "cli/run.h"

namespace {

int Run(const std::vector<std::string>& arguments, std::string_view lineEnd) {
  FileSource in(stdin);
  FileSink out(stdout);
  FileSink err(stderr);
#ifdef _WIN32
  const bool terminal = _isatty(_fileno(stdin)) != 0;
#else
  const bool terminal = isatty(STDIN_FILENO) != 0;
#endif
  int status = RunConvert(arguments, {in, out, err, lineEnd, terminal});
  errno = 0;
  if (std::fflush(stdout) != 0 && status == kExitSuccess) {
    const std::string message =
        "quelmire-convert: standard output: cannot write: " + SystemReason(errno) + "\n";
    std::fputs(message.c_str(), stderr);
    status = kExitBadInput;
  }
  return status;
}

}  // namespace

#ifdef _WIN32

int wmain(int argc, wchar_t** argv) {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, nullptr, 0, nullptr, nullptr);
    std::string argument(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, argument.data(), size, nullptr, nullptr);
    argument.resize(argument.size() - 1);  // the terminating zero
    arguments.push_back(std::move(argument));
  }
  return Run(arguments, "\r\n");
}

#else

int main(int argc, char** argv) {
  return Run(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), "\n");
}

#endif
