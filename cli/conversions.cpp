#include "cli/conversions.h"

#include <algorithm>

const ConvertCommand* FindCommand(std::string_view name) {
  const auto found = std::find_if(kCommands.begin(), kCommands.end(),
                                  [&](const ConvertCommand& c) { return c.name == name; });
  return found == kCommands.end() ? nullptr : &*found;
}

const FieldRow& RowOf(int controlId) {
  return *std::find_if(FieldExchange.begin(), FieldExchange.end(),
                       [&](const FieldRow& row) { return row.controlId == controlId; });
}

EffectOutcome ConvertEffect(const ConvertCommand& command,
                            const std::array<std::string_view, 3>& inputs) {
  EffectOutcome outcome;
  EffectValues values;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    const FieldRow& row = RowOf(command.inputs[i]);
    if (const auto failure = ReadField(values, row, inputs[i])) {
      outcome.failures.push_back({row.name, failure->Message()});
    }
  }
  if (!outcome.failures.empty()) {
    return outcome;
  }
  command.convert(values);
  for (const auto ids : {command.results, command.readBack}) {
    for (const int id : ids) {
      const FieldRow& row = RowOf(id);
      outcome.shown.push_back({row.name, FieldText(values, row)});
    }
  }
  return outcome;
}

std::string FormatEffect(const std::vector<NamedText>& shown, EffectFormat format) {
  std::string out;
  switch (format) {
    case EffectFormat::Text:
      for (const NamedText& value : shown) {
        out.append(value.name).append(": ").append(value.text).append("\n");
      }
      break;
    case EffectFormat::Csv:
    case EffectFormat::Tsv: {
      const char delimiter = format == EffectFormat::Csv ? ',' : '\t';
      for (const bool header : {true, false}) {
        for (std::size_t i = 0; i < shown.size(); ++i) {
          if (i > 0) {
            out += delimiter;
          }
          out.append(header ? shown[i].name : std::string_view(shown[i].text));
        }
        out += '\n';
      }
      break;
    }
    case EffectFormat::Json:
      // The text forms are JSON numbers as they stand: digits, or a finite %g form.
      out += '{';
      for (std::size_t i = 0; i < shown.size(); ++i) {
        out.append(i == 0 ? "\"" : ", \"")
            .append(shown[i].name)
            .append("\": ")
            .append(shown[i].text);
      }
      out += "}\n";
      break;
  }
  return out;
}
