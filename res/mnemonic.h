// The & marks of a template's texts (control texts, menu items): a single & marks the character
// after it as the mnemonic, which Alt with that character presses, and && stands for one &. Read
// here once for everything that shows, measures or matches such a text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace res {

struct MarkedText {
  std::string shown;                      // the text as it shows, without its marks
  std::optional<std::size_t> mnemonicAt;  // where the marked character starts in `shown`
  std::optional<char> mnemonic;           // the marked character, lower case, when it is ASCII
};

// A text read for its marks; with `noPrefix` (a static text that shows & as it is) none are read.
MarkedText ReadMarks(std::string_view text, bool noPrefix = false);

}  // namespace res
