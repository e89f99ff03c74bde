// A run of evaluate commands over eight arbitrary field texts, as a user could type them.
//
// The input is split at '|'. The first piece names the commands, one letter each, at most eight:
// 'P' or 'p' is Evaluate Parameters, any other letter Evaluate Damages, and an empty piece one
// Evaluate Damages. The next eight pieces are the texts of the fields Param, Min. Value,
// Max. Value, Duration, damage per second min and max, Damages min and max (control identifiers
// 1000 to 1007); missing pieces are empty texts, further pieces are ignored. The first command
// reads these texts, each later one the texts its predecessor wrote.
//
// Each command must, besides never crashing or tripping a sanitizer:
// - read the rows in exchange order up to the first text that does not read, and no further;
// - store in each row read exactly what the row's reader gives for its text, keep the previous
//   value in the failing row and the rows after it, and then convert as the core's conversion
//   does from those values;
// - write every row once, in exchange order, as the text form of the value it holds;
// - write only texts that read again: integers to the same value, a Duration that Evaluate
//   Damages wrote below 10,000 seconds to the same float (see fuzz_support.h);
// so that the next command reads every field without a failure.
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "core/field_exchange.h"
#include "core/poison.h"
#include "core/text_forms.h"
#include "field_texts_fake.h"
#include "fuzz_support.h"
#include "row_type.h"

namespace {

using fuzz::Check;
using fuzz::Quoted;

constexpr std::size_t kFields = FieldTextsFake::kFields;
constexpr std::string_view kNotAField = "a command names a field that is not one of the eight";

// The place in the fake's texts of a field the exchange table names; any other identifier breaks
// an invariant.
std::size_t Slot(int controlId) {
  const std::optional<std::size_t> slot = FieldTextsFake::Slot(controlId);
  Check(slot.has_value(), kNotAField, [&] { return std::to_string(controlId); });
  return *slot;
}

// Fields whose values a conversion writes.
bool IsOutput(int controlId, bool parameters) {
  if (parameters) {
    return controlId == IDC_PARAM || controlId == IDC_MIN_VALUE || controlId == IDC_MAX_VALUE;
  }
  return controlId == IDC_DURATION || controlId == IDC_DAMAGE_MIN || controlId == IDC_DAMAGE_MAX ||
         controlId == IDC_DPS_MIN || controlId == IDC_DPS_MAX;
}

std::uint32_t RowBits(const EffectValues& values, const FieldRow& row) {
  return std::visit(
      [&](auto member) -> std::uint32_t {
        if constexpr (std::is_same_v<decltype(member), float EffectValues::*>) {
          return fuzz::Bits(values.*member);
        } else {
          return values.*member;
        }
      },
      row.value);
}

std::string RowText(const EffectValues& values, const FieldRow& row) {
  return std::visit(
      [&](auto member) -> std::string {
        if constexpr (std::is_same_v<decltype(member), float EffectValues::*>) {
          return FormatDuration(values.*member);
        } else {
          return FormatUnsigned(values.*member);
        }
      },
      row.value);
}

// The row's reader on a text, as the bits of the value it gives.
std::optional<std::uint32_t> ReadRow(const FieldRow& row, const std::string& text) {
  if (RowType(row) == NumberType::Float) {
    const std::optional<float> value = ParseDuration(text);
    return value ? std::optional<std::uint32_t>(fuzz::Bits(*value)) : std::nullopt;
  }
  return ParseUnsigned(text);
}

void SetRowBits(EffectValues& values, const FieldRow& row, std::uint32_t bits) {
  std::visit(
      [&](auto member) {
        if constexpr (std::is_same_v<decltype(member), float EffectValues::*>) {
          values.*member = std::bit_cast<float>(bits);
        } else {
          values.*member = bits;
        }
      },
      row.value);
}

std::string RowName(const FieldRow& row) {
  return "field " + std::to_string(row.controlId);
}

// Runs one command and checks it; returns whether every field read.
bool RunAndCheck(EffectValues& values, FieldTextsFake& texts, bool parameters) {
  const EffectValues before = values;
  const std::array<std::string, kFields> typed = texts.texts;

  // What the command must read: each row's reader on its text, up to the first that fails.
  EffectValues expected = before;
  std::vector<int> expectedReads;
  std::size_t rowsRead = 0;
  for (const FieldRow& row : FieldExchange) {
    expectedReads.push_back(row.controlId);
    const std::optional<std::uint32_t> bits = ReadRow(row, typed[Slot(row.controlId)]);
    if (!bits) {
      break;
    }
    SetRowBits(expected, row, *bits);
    ++rowsRead;
  }
  if (parameters) {
    EvaluateParameters(expected);
  } else {
    EvaluateDamages(expected);
  }

  texts.ClearLogs();
  if (parameters) {
    RunEvaluateParameters(values, texts);
  } else {
    RunEvaluateDamages(values, texts);
  }

  const std::optional<int> unknown = texts.UnknownField();
  Check(!unknown.has_value(), kNotAField, [&] { return std::to_string(*unknown); });
  Check(texts.reads == expectedReads, "the command did not read the rows up to the first failure",
        [&] {
          return std::to_string(texts.reads.Count()) + " reads, expected " +
                 std::to_string(expectedReads.size());
        });
  std::vector<int> tableOrder(FieldExchange.size());
  std::transform(FieldExchange.begin(), FieldExchange.end(), tableOrder.begin(),
                 [](const FieldRow& row) { return row.controlId; });
  Check(texts.writes == tableOrder, "the command did not write every row once in table order",
        [&] { return std::to_string(texts.writes.Count()) + " writes"; });

  for (std::size_t i = 0; i < FieldExchange.size(); ++i) {
    const FieldRow& row = FieldExchange[i];
    const std::string& text = typed[Slot(row.controlId)];
    const std::uint32_t held = RowBits(values, row);
    if (!IsOutput(row.controlId, parameters)) {
      // Not touched by the conversion: the value read from the text, or the one held before.
      const std::optional<std::uint32_t> read = i < rowsRead ? ReadRow(row, text) : std::nullopt;
      const std::uint32_t want = read ? *read : RowBits(before, row);
      Check(held == want, "a row does not hold what its text reads as (or its previous value)",
            [&] {
              return RowName(row) + " from " + Quoted(text) + " holds " + std::to_string(held) +
                     ", expected " + std::to_string(want);
            });
    }
    Check(held == RowBits(expected, row),
          "the command's result differs from converting the values read", [&] {
            return RowName(row) + " holds " + std::to_string(held) + ", expected " +
                   std::to_string(RowBits(expected, row));
          });

    const std::string& written = texts.texts[Slot(row.controlId)];
    Check(written == RowText(values, row), "a field's text is not the text form of its value",
          [&] { return RowName(row) + " shows " + Quoted(written); });
    if (RowType(row) == NumberType::Float) {
      fuzz::CheckDurationText(values.m_fDuration);
    } else {
      fuzz::CheckUnsignedText(held);
    }
  }
  return rowsRead == FieldExchange.size();
}

std::vector<std::string_view> SplitPieces(std::string_view input) {
  std::vector<std::string_view> pieces;
  while (pieces.size() < 1 + kFields) {
    const std::size_t bar = input.find('|');
    pieces.push_back(input.substr(0, bar));
    if (bar == std::string_view::npos) {
      break;
    }
    input.remove_prefix(bar + 1);
  }
  return pieces;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string_view> pieces =
      SplitPieces(std::string_view(reinterpret_cast<const char*>(data), size));
  std::string_view commands = pieces.front().substr(0, 8);
  if (commands.empty()) {
    commands = "D";
  }
  FieldTextsFake texts;
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    texts.texts.at(i - 1) = std::string(pieces[i]);
  }

  EffectValues values;  // as the dialog starts: all zero
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const bool parameters = commands[i] == 'P' || commands[i] == 'p';
    const bool readAll = RunAndCheck(values, texts, parameters);
    Check(i == 0 || readAll, "a command could not read the texts the previous command wrote", [&] {
      return std::string("command ") + std::to_string(i + 1) + " of " + Quoted(commands);
    });
  }
  return 0;
}
