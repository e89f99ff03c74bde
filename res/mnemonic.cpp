#include "res/mnemonic.h"

namespace res {

MarkedText ReadMarks(std::string_view text, bool noPrefix) {
  MarkedText read;
  if (noPrefix) {
    read.shown = std::string(text);
    return read;
  }
  read.shown.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '&' || i + 1 == text.size()) {
      read.shown += text[i];
      continue;
    }
    ++i;  // the mark itself shows nothing; the character after it shows
    if (text[i] != '&' && !read.mnemonicAt) {
      read.mnemonicAt = read.shown.size();
      const auto c = static_cast<unsigned char>(text[i]);
      if (c < 0x80) {
        read.mnemonic = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
      }
    }
    read.shown += text[i];
  }
  return read;
}

}  // namespace res
