#include "cli/run.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/convert_version.h"
#include "cli/output_file.h"
#include "cli/table_conversion.h"
#include "cli/text_shown.h"

namespace {

constexpr std::string_view kProgram = "quelmire-convert";

// The options, each with its short and long spelling (no short one: 0) and whether it takes a
// value.
struct OptionSpec {
  char shortName;
  std::string_view longName;
  bool takesValue;
};
constexpr OptionSpec kOptions[] = {
    {'t', "table", true},     {'o', "output", true},      {'f', "format", true},
    {'d', "delimiter", true}, {'k', "keep-going", false}, {0, "decimal-comma", false},
    {'h', "help", false},     {'V', "version", false},
};

// A negative number is a value, not an option: "-1", "-.5" or "-inf" as a Duration.
bool LooksLikeNumber(std::string_view argument) {
  if (argument.size() < 2 || argument[0] != '-') {
    return false;
  }
  const char first = argument[1];
  if ((first >= '0' && first <= '9') || first == '.') {
    return true;
  }
  std::string word(argument.substr(1, 3));
  for (char& c : word) {
    c = static_cast<char>(c | 0x20);
  }
  return word == "inf" || word == "nan";
}

const OptionSpec* FindLongOption(std::string_view name) {
  for (const OptionSpec& option : kOptions) {
    if (option.longName == name) {
      return &option;
    }
  }
  return nullptr;
}

const OptionSpec* FindShortOption(char name) {
  for (const OptionSpec& option : kOptions) {
    if (option.shortName != 0 && option.shortName == name) {
      return &option;
    }
  }
  return nullptr;
}

std::optional<char> DelimiterNamed(std::string_view name) {
  constexpr std::pair<std::string_view, char> kDelimiters[] = {
      {",", ','}, {"comma", ','}, {";", ';'}, {"semicolon", ';'}, {"\t", '\t'}, {"tab", '\t'},
  };
  for (const auto& [delimiterName, delimiter] : kDelimiters) {
    if (delimiterName == name) {
      return delimiter;
    }
  }
  return std::nullopt;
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
      std::string_view given;
      for (std::size_t i = 0; i < invocation.command->inputs.size(); ++i) {
        if (RowOf(invocation.command->inputs[i]).name == failure.name) {
          given = invocation.values[i];
        }
      }
      Say(streams.err, std::string(failure.name) + ": " + ShownValue(given) + ": " +
                           std::string(failure.message));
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

int ConvertTableFile(const Invocation& invocation, StandardStreams streams) {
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
      options.delimiter = invocation.delimiter;
      options.decimalComma = invocation.decimalComma;
      if (invocation.format) {
        options.format = *invocation.format == "json"  ? TableFormat::Json
                         : *invocation.format == "tsv" ? TableFormat::Tsv
                                                       : TableFormat::Csv;
      }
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

namespace {

// Sets what one option asks for; the reason if its value is not one it takes.
std::optional<std::string> Apply(const OptionSpec& option, std::string value,
                                 Invocation& invocation) {
  if (option.longName == "table") {
    invocation.table = std::move(value);
  } else if (option.longName == "output") {
    invocation.output = std::move(value);
  } else if (option.longName == "format") {
    invocation.format = std::move(value);
  } else if (option.longName == "delimiter") {
    invocation.delimiter = DelimiterNamed(value);
    if (!invocation.delimiter) {
      return "unknown delimiter " + Quoted(value) + ": comma, semicolon or tab";
    }
  } else if (option.longName == "keep-going") {
    invocation.keepGoing = true;
  } else if (option.longName == "decimal-comma") {
    invocation.decimalComma = true;
  } else if (option.longName == "help") {
    invocation.action = Invocation::Action::Help;
  } else {
    invocation.action = Invocation::Action::Version;
  }
  return std::nullopt;
}

// Checks what a table's conversion was asked for.
std::optional<std::string> CheckTable(const Invocation& invocation) {
  if (invocation.format && *invocation.format != "csv" && *invocation.format != "tsv" &&
      *invocation.format != "json") {
    return "a table is written as csv, tsv or json, not " + *invocation.format;
  }
  return std::nullopt;
}

}  // namespace

std::variant<Invocation, std::string> ParseCommandLine(const std::vector<std::string>& arguments,
                                                       bool inputIsTerminal) {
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
    // The value of the option that takes one: given inline, or the next argument.
    const auto valueOf = [&](std::string_view rest,
                             bool inlined) -> std::variant<std::string, std::monostate> {
      if (inlined) {
        return std::string(rest);
      }
      if (i + 1 < arguments.size()) {
        return arguments[++i];
      }
      return std::monostate{};
    };
    const auto needsValue = [](const OptionSpec& option) {
      return "option --" + std::string(option.longName) + " needs a value";
    };
    if (argument.starts_with("--")) {
      std::string_view name = std::string_view(argument).substr(2);
      std::string_view rest;
      const auto equals = name.find('=');
      if (equals != std::string_view::npos) {
        rest = name.substr(equals + 1);
        name = name.substr(0, equals);
      }
      const OptionSpec* option = FindLongOption(name);
      if (option == nullptr) {
        return "unknown option " + Quoted(argument);
      }
      std::string value;
      if (option->takesValue) {
        auto got = valueOf(rest, equals != std::string_view::npos);
        if (std::holds_alternative<std::monostate>(got)) {
          return needsValue(*option);
        }
        value = std::move(std::get<std::string>(got));
      } else if (equals != std::string_view::npos) {
        return "option --" + std::string(option->longName) + " takes no value";
      }
      if (auto reason = Apply(*option, std::move(value), invocation)) {
        return *reason;
      }
    } else {
      // Short options bundled: -kt FILE, -ko out.csv, -tFILE.
      for (std::size_t at = 1; at < argument.size(); ++at) {
        const OptionSpec* option = FindShortOption(argument[at]);
        if (option == nullptr) {
          return "unknown option " + Quoted(std::string("-") + argument[at]) +
                 (at > 1 ? " in " + Quoted(argument) : std::string());
        }
        std::string value;
        if (option->takesValue) {
          auto got = valueOf(std::string_view(argument).substr(at + 1), at + 1 < argument.size());
          if (std::holds_alternative<std::monostate>(got)) {
            return needsValue(*option);
          }
          value = std::move(std::get<std::string>(got));
          at = argument.size();
        }
        if (auto reason = Apply(*option, std::move(value), invocation)) {
          return *reason;
        }
      }
    }
    if (invocation.action != Invocation::Action::Convert) {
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
  // A table: named by --table, as the one value, or standard input when it is not a terminal.
  if (!invocation.table && invocation.values.size() == 1) {
    invocation.table = invocation.values.front();
    invocation.values.clear();
  } else if (!invocation.table && invocation.values.empty() && !inputIsTerminal) {
    invocation.table = "-";
  }
  if (invocation.table) {
    if (!invocation.values.empty()) {
      return command + " --table takes no values on the command line";
    }
    if (auto reason = CheckTable(invocation)) {
      return *reason;
    }
    return invocation;
  }
  for (const auto& [given, name] : {std::pair{invocation.keepGoing, "--keep-going"},
                                    std::pair{invocation.delimiter.has_value(), "--delimiter"},
                                    std::pair{invocation.decimalComma, "--decimal-comma"}}) {
    if (given) {
      return std::string(name) + " applies to a table only";
    }
  }
  if (invocation.values.size() != invocation.command->inputs.size()) {
    std::string names;
    for (const int id : invocation.command->inputs) {
      names.append(" ").append(RowOf(id).name);
    }
    return command + " takes three values:" + names +
           (invocation.values.empty() ? ", or a table" : "");
  }
  return invocation;
}

std::string HelpText() {
  return R"(Usage: quelmire-convert [OPTION]... damages PARAM MIN_VALUE MAX_VALUE
       quelmire-convert [OPTION]... parameters DURATION DPS_MIN DPS_MAX
       quelmire-convert [OPTION]... damages|parameters [--table] [FILE|-]

Converts a game's poison effects exactly as the Quelmire calculator does, with
its number forms: one effect given on the command line, or each row of a table
(a file, or standard input when none is named and it is not a terminal).

  damages     from param (ticks), min_value and max_value (1/256 point a tick)
              to duration, damage_min, damage_max, dps_min and dps_max
  parameters  from duration (seconds), dps_min and dps_max to param, min_value
              and max_value, with the duration as it reads back

Options:
  -t, --table FILE     convert each row of a table (- for standard input): its
                       header names the inputs, in any order, case and blanks
                       ignored; other columns pass through, and the result
                       columns are added (or filled in, where the header names
                       them); UTF-8, or UTF-16 with a byte-order mark
  -o, --output FILE    write FILE (whole or not at all), not standard output
  -f, --format FORMAT  one effect: text (name: value lines, the default),
                       csv, tsv or json; a table: csv, tsv or json (JSON
                       lines), else as it was read
  -d, --delimiter D    a table's delimiter: comma, semicolon or tab (else the
                       header's first line decides)
      --decimal-comma  read and write a table's duration with a decimal comma
  -k, --keep-going     go on past rows that do not convert, writing their
                       result columns empty (the exit status is still 1)
  -h, --help           show this help and exit
  -V, --version        show the version and exit

Problems are reported on standard error, for a table as FILE:LINE: column NAME:
'value': message. By default a table stops at the first bad row; with --output
the file is then not written at all. A row may be 1048576 bytes long at most.

Exit status: 0 success; 1 bad input (a value or row that does not convert, a
file that cannot be read or written); 2 a bad command line.

Example: quelmire-convert damages 75 256 512
)";
}

std::string VersionText() {
  return std::string(kProgram) + " (Quelmire) " + QUELMIRE_CONVERT_VERSION + "\n";
}

int RunConvert(const std::vector<std::string>& arguments, StandardStreams streams) {
  const auto parsed = ParseCommandLine(arguments, streams.inputIsTerminal);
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
    return ConvertTableFile(invocation, streams);
  }
  const EffectFormat format =
      invocation.format ? *EffectFormatNamed(*invocation.format) : EffectFormat::Text;
  return ConvertOneEffect(invocation, format, streams);
}
