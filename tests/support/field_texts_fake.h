// The eight field texts in an array indexed by control identifier, standing in for a window's
// edits in the tests, the fuzzer and the benchmark, with a log of the fields read and one of the
// fields written. The logs are fixed-size records, so that a call costs a store and no allocation
// and the benchmark measures the command rather than the fake. A call that names a field outside
// the eight touches no text; the fake keeps the first such identifier, and what to do about it is
// left to the caller.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/control_ids.h"
#include "core/field_exchange.h"

// The control identifiers of the calls in order. Calls beyond the capacity are counted but not
// kept, and a log that lost some equals no list.
class CallLog {
 public:
  static constexpr std::size_t kCapacity = 64;

  void Record(int controlId) {
    if (count_ < kCapacity) {
      ids_[count_] = controlId;
    }
    ++count_;
  }
  void Clear() { count_ = 0; }
  std::size_t Count() const { return count_; }

  friend bool operator==(const CallLog& log, const std::vector<int>& ids) {
    return log.count_ <= kCapacity && log.count_ == ids.size() &&
           std::equal(ids.begin(), ids.end(), log.ids_.begin());
  }
  friend std::ostream& operator<<(std::ostream& out, const CallLog& log) {
    out << '{';
    for (std::size_t i = 0; i < std::min(log.count_, kCapacity); ++i) {
      out << (i == 0 ? "" : ", ") << log.ids_[i];
    }
    return out << (log.count_ > kCapacity ? ", ...}" : "}") << " (" << log.count_ << " calls)";
  }

 private:
  std::array<int, kCapacity> ids_{};
  std::size_t count_ = 0;
};

class FieldTextsFake final : public FieldTexts {
 public:
  static constexpr std::size_t kFields = 8;

  // The field's place in `texts`: control identifiers IDC_PARAM to IDC_DAMAGE_MAX in order.
  static constexpr std::optional<std::size_t> Slot(int controlId) {
    if (controlId < IDC_PARAM || controlId > IDC_DAMAGE_MAX) {
      return std::nullopt;
    }
    return static_cast<std::size_t>(controlId - IDC_PARAM);
  }

  std::string ReadText(int controlId) override {
    reads.Record(controlId);
    const std::optional<std::size_t> slot = Slot(controlId);
    if (!slot) [[unlikely]] {
      NoteUnknown(controlId);
      return {};
    }
    return texts[*slot];
  }
  void WriteText(int controlId, std::string_view text) override {
    writes.Record(controlId);
    const std::optional<std::size_t> slot = Slot(controlId);
    if (!slot) [[unlikely]] {
      NoteUnknown(controlId);
      return;
    }
    texts[*slot].assign(text);
  }

  // The text of one of the eight fields, to type into or to inspect. Any other identifier throws
  // std::bad_optional_access.
  std::string& Text(int controlId) { return texts[Slot(controlId).value()]; }

  // The first identifier a call named that is not one of the eight fields, if any.
  std::optional<int> UnknownField() const { return unknownField_; }

  void ClearLogs() {
    reads.Clear();
    writes.Clear();
  }

  std::array<std::string, kFields> texts;
  CallLog reads;
  CallLog writes;

 private:
  void NoteUnknown(int controlId) {
    if (!unknownField_) {
      unknownField_ = controlId;
    }
  }

  std::optional<int> unknownField_;
};

static_assert(IDC_DAMAGE_MAX - IDC_PARAM + 1 == static_cast<int>(FieldTextsFake::kFields),
              "the eight fields have consecutive control identifiers");
