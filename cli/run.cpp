#include "cli/run.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/convert_version.h"
#include "cli/output_file.h"
#include "cli/table_conversion.h"

namespace {

constexpr std::string_view kProgram = "quelmire-convert";

// The options, each with its short and long spelling and whether it takes a value.
struct OptionSpec {
  char shortName;
  std::string_view longName;
  bool takesValue;
};
constexpr OptionSpec kOptions[] = {
    {'t', "table", true},       {'o', "output", true}, {'f', "format", true},
    {'k', "keep-going", false}, {'h', "help", false},  {'V', "version", false},
};

// A negative number is a value, not an option: "-1" as a Duration.
bool LooksLikeNumber(std::string_view argument) {
  return argument.size() > 1 && argument[0] == '-' &&
         ((argument[1] >= '0' && argument[1] <= '9') || argument[1] == '.');
}

const OptionSpec* FindOption(std::string_view argument, std::string_view& inlineValue,
                             bool& hasInlineValue) {
  hasInlineValue = false;
  if (argument.starts_with("--")) {
    std::string_view name = argument.substr(2);
    if (const auto equals = name.find('='); equals != std::string_view::npos) {
      inlineValue = name.substr(equals + 1);
      hasInlineValue = true;
      name = name.substr(0, equals);
    }
    for (const OptionSpec& option : kOptions) {
      if (option.longName == name) {
        return &option;
      }
    }
    return nullptr;
  }
  for (const OptionSpec& option : kOptions) {
    if (argument.size() >= 2 && argument[1] == option.shortName) {
      if (argument.size() > 2) {
        inlineValue = argument.substr(2);
        hasInlineValue = true;
      }
      return &option;
    }
  }
  return nullptr;
}

std::optional<EffectFormat> EffectFormatNamed(std::string_view name) {
  constexpr std::pair<std::string_view, EffectFormat> kFormats[] = {
      {"text", EffectFormat::Text},
      {"csv", EffectFormat::Csv},
      {"tsv", EffectFormat::Tsv},
      {"json", EffectFormat::Json},
  };
  for (const auto& [formatName, format] : kFormats) {
    if (formatName == name) {
      return format;
    }
  }
  return std::nullopt;
}

std::string Quoted(std::string_view text) {
  return "'" + std::string(text) + "'";
}

// The tool's own text, its lines ended as the system ends them.
std::string WithLineEnds(std::string_view text, std::string_view lineEnd) {
  if (lineEnd == "\n") {
    return std::string(text);
  }
  std::string ended;
  for (const char c : text) {
    if (c == '\n') {
      ended.append(lineEnd);
    } else {
      ended += c;
    }
  }
  return ended;
}

void Say(ByteSink& err, std::string_view text) {
  static_cast<void>(err.Write(std::string(kProgram) + ": " + std::string(text) + "\n"));
}

// The output: standard output, or the file -o names (see OutputFile for how it is written).
class Output {
 public:
  Output(const std::optional<std::string>& name, const StandardStreams& streams)
      : m_streams(streams) {
    if (name && *name != "-") {
      m_file.emplace(*name);
      m_name = *name;
    }
  }

  // False, with the reason on the error stream, if the output cannot be written.
  bool Open() {
    if (m_file) {
      if (const auto failure = m_file->Open()) {
        Say(m_streams.err, *failure);
        m_file.reset();
        return false;
      }
    }
    return true;
  }
  ByteSink& Sink() { return m_file ? m_file->Sink() : m_streams.out; }
  void ReportWriteFailure() {
    Say(m_streams.err, m_name + ": cannot write: " + SystemReason(Sink().LastError()));
  }
  // Puts the complete file in place; false, with the reason, if that fails.
  bool Commit() {
    if (!m_file) {
      return true;
    }
    if (const auto failure = m_file->Commit()) {
      Say(m_streams.err, *failure);
      return false;
    }
    return true;
  }

 private:
  StandardStreams m_streams;
  std::optional<OutputFile> m_file;
  std::string m_name = "standard output";
};

int ConvertOneEffect(const Invocation& invocation, EffectFormat format, StandardStreams streams) {
  const EffectOutcome outcome = ConvertEffect(
      *invocation.command, {invocation.values[0], invocation.values[1], invocation.values[2]});
  if (!outcome.failures.empty()) {
    for (const InputFailure& failure : outcome.failures) {
      const std::string line = std::string(kProgram) + ": " + std::string(failure.name) + ": " +
                               std::string(failure.message) + "\n";
      static_cast<void>(streams.err.Write(line));
    }
    return kExitBadInput;
  }
  Output output(invocation.output, streams);
  if (!output.Open()) {
    return kExitBadInput;
  }
  if (!output.Sink().Write(WithLineEnds(FormatEffect(outcome.shown, format), streams.lineEnd))) {
    output.ReportWriteFailure();
    return kExitBadInput;
  }
  return output.Commit() ? kExitSuccess : kExitBadInput;
}

int ConvertTableFile(const Invocation& invocation, std::optional<char> delimiter,
                     StandardStreams streams) {
  const std::string& path = *invocation.table;
  const bool standardInput = path == "-";
  std::FILE* file = nullptr;
  if (!standardInput) {
    file = OpenForReading(path);
    if (file == nullptr) {
      Say(streams.err, "'" + path + "': cannot open: " + SystemReason(errno));
      return kExitBadInput;
    }
  }
  std::optional<FileSource> fileSource;
  if (file != nullptr) {
    fileSource.emplace(file);
  }

  TableOutcome outcome = TableOutcome::Stopped;
  bool written = false;
  {
    Output output(invocation.output, streams);
    if (output.Open()) {
      ByteSource& in = fileSource ? static_cast<ByteSource&>(*fileSource) : streams.in;
      TableOptions options;
      options.command = invocation.command;
      options.fileName = standardInput ? std::string_view("<stdin>") : std::string_view(path);
      options.keepGoing = invocation.keepGoing;
      options.delimiter = delimiter;
      outcome = ConvertTable(in, output.Sink(), streams.err, options);
      // Closed first, since Windows replaces no file that is open, and the table may be the
      // output's own file.
      if (file != nullptr) {
        std::fclose(file);
        file = nullptr;
      }
      if (outcome == TableOutcome::WriteFailed) {
        output.ReportWriteFailure();
      }
      if (outcome == TableOutcome::Converted || outcome == TableOutcome::BadRows) {
        written = output.Commit();
      }
    }
  }
  if (file != nullptr) {
    std::fclose(file);
  }
  return outcome == TableOutcome::Converted && written ? kExitSuccess : kExitBadInput;
}

}  // namespace

std::variant<Invocation, std::string> ParseCommandLine(const std::vector<std::string>& arguments) {
  Invocation invocation;
  std::vector<std::string> positional;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (optionsEnded || argument.size() < 2 || argument[0] != '-' || LooksLikeNumber(argument)) {
      positional.push_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    std::string_view inlineValue;
    bool hasInlineValue = false;
    const OptionSpec* option = FindOption(argument, inlineValue, hasInlineValue);
    if (option == nullptr) {
      return "unknown option " + Quoted(argument);
    }
    std::string value;
    if (option->takesValue) {
      if (hasInlineValue) {
        value = inlineValue;
      } else if (i + 1 < arguments.size()) {
        value = arguments[++i];
      } else {
        return "option --" + std::string(option->longName) + " needs a value";
      }
    } else if (hasInlineValue) {
      return "option --" + std::string(option->longName) + " takes no value";
    }
    switch (option->shortName) {
      case 't':
        invocation.table = value;
        break;
      case 'o':
        invocation.output = value;
        break;
      case 'f':
        invocation.format = value;
        break;
      case 'k':
        invocation.keepGoing = true;
        break;
      case 'h':
        invocation.action = Invocation::Action::Help;
        return invocation;
      default:
        invocation.action = Invocation::Action::Version;
        return invocation;
    }
  }

  if (positional.empty()) {
    return std::string("no command given: damages or parameters");
  }
  invocation.command = FindCommand(positional.front());
  if (invocation.command == nullptr) {
    return "unknown command " + Quoted(positional.front()) + ": damages or parameters";
  }
  invocation.values.assign(positional.begin() + 1, positional.end());
  const std::string command(invocation.command->name);
  if (invocation.format && !EffectFormatNamed(*invocation.format)) {
    return "unknown format " + Quoted(*invocation.format) + ": text, csv, tsv or json";
  }
  if (invocation.table) {
    if (!invocation.values.empty()) {
      return command + " --table takes no values on the command line";
    }
    if (invocation.format && *invocation.format != "csv" && *invocation.format != "tsv") {
      return "a table is csv or tsv, not " + *invocation.format;
    }
    return invocation;
  }
  if (invocation.keepGoing) {
    return std::string("--keep-going applies to a table only");
  }
  if (invocation.values.size() != invocation.command->inputs.size()) {
    std::string names;
    for (const int id : invocation.command->inputs) {
      names.append(" ").append(RowOf(id).name);
    }
    return command + " takes three values:" + names;
  }
  return invocation;
}

std::string HelpText() {
  return R"(Usage: quelmire-convert [OPTION]... damages PARAM MIN_VALUE MAX_VALUE
       quelmire-convert [OPTION]... parameters DURATION DPS_MIN DPS_MAX
       quelmire-convert [OPTION]... damages|parameters --table FILE

Converts a game's poison effects exactly as the Quelmire calculator does, with
its number forms: one effect given on the command line, or each row of a table.

  damages     from param (ticks), min_value and max_value (1/256 point a tick)
              to duration, damage_min, damage_max, dps_min and dps_max
  parameters  from duration (seconds), dps_min and dps_max to param, min_value
              and max_value, with the duration as it reads back

Options:
  -t, --table FILE     convert each row of a CSV or TSV table (- for standard
                       input): its header names the inputs, in any order;
                       other columns pass through, and the result columns are
                       added (or filled in, where the header names them)
  -o, --output FILE    write FILE (whole or not at all), not standard output
  -f, --format FORMAT  one effect: text (name: value lines, the default),
                       csv, tsv or json; a table: csv or tsv (else the header
                       decides)
  -k, --keep-going     go on past rows that do not convert, writing their
                       result columns empty (the exit status is still 1)
  -h, --help           show this help and exit
  -V, --version        show the version and exit

Problems are reported on standard error, for a table as FILE:LINE: column NAME:
message. By default a table stops at the first bad row; with --output the file
is then not written at all.

Exit status: 0 success; 1 bad input (a value or row that does not convert, a
file that cannot be read or written); 2 a bad command line.

Example: quelmire-convert damages 75 256 512
)";
}

std::string VersionText() {
  return std::string(kProgram) + " (Quelmire) " + QUELMIRE_CONVERT_VERSION + "\n";
}

int RunConvert(const std::vector<std::string>& arguments, StandardStreams streams) {
  const auto parsed = ParseCommandLine(arguments);
  if (const auto* reason = std::get_if<std::string>(&parsed)) {
    const std::string text = std::string(kProgram) + ": " + *reason + "\nTry '" +
                             std::string(kProgram) + " --help' for more information.\n";
    static_cast<void>(streams.err.Write(text));
    return kExitUsage;
  }
  const auto& invocation = std::get<Invocation>(parsed);
  if (invocation.action != Invocation::Action::Convert) {
    const std::string text =
        invocation.action == Invocation::Action::Help ? HelpText() : VersionText();
    return streams.out.Write(WithLineEnds(text, streams.lineEnd)) ? kExitSuccess : kExitBadInput;
  }
  if (invocation.table) {
    std::optional<char> delimiter;
    if (invocation.format) {
      delimiter = *invocation.format == "tsv" ? '\t' : ',';
    }
    return ConvertTableFile(invocation, delimiter, streams);
  }
  const EffectFormat format =
      invocation.format ? *EffectFormatNamed(*invocation.format) : EffectFormat::Text;
  return ConvertOneEffect(invocation, format, streams);
}
