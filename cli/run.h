// The program as a function: the command line, the help and version texts, the choice between one
// effect and a table, the output file written whole or not at all, and the exit status. The
// standard streams are passed in, so that the tests run the whole program in process.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/byte_streams.h"
#include "cli/conversions.h"

// The exit statuses.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitBadInput = 1;
inline constexpr int kExitUsage = 2;

// What the command line asks for.
struct Invocation {
  enum class Action { Convert, Help, Version } action = Action::Convert;
  const ConvertCommand* command = nullptr;
  std::vector<std::string> values;    // the three inputs of one effect
  std::optional<std::string> table;   // a table file, "-" for standard input
  std::optional<std::string> output;  // a file to write instead of standard output
  std::optional<std::string> format;  // as given; checked against the mode
  std::optional<char> delimiter;      // a table's, when not found from its header
  bool keepGoing = false;
  bool decimalComma = false;
};

// The invocation, or the one-line reason why the command line does not make one. Without a table
// or values, standard input is the table unless it is a terminal.
std::variant<Invocation, std::string> ParseCommandLine(const std::vector<std::string>& arguments,
                                                       bool inputIsTerminal = false);

std::string HelpText();
std::string VersionText();

struct StandardStreams {
  ByteSource& in;
  ByteSink& out;
  ByteSink& err;
  // How the lines of the text the tool makes itself end: one effect, the help and the version.
  std::string_view lineEnd = "\n";
  bool inputIsTerminal = false;
};

// Runs the program on its arguments (without the program's name) and gives its exit status.
int RunConvert(const std::vector<std::string>& arguments, StandardStreams streams);
