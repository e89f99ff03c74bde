#include "cli/text_shown.h"

#include <algorithm>
#include <cstddef>

std::string ShownValue(std::string_view text) {
  constexpr std::size_t kShown = 40;
  std::size_t length = std::min(text.size(), kShown);
  while (length < text.size() && length > 0 &&
         (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) {
    --length;  // not inside a UTF-8 sequence
  }
  std::string shown = "'";
  for (const char c : text.substr(0, length)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      constexpr char kHex[] = "0123456789abcdef";
      shown.append(c == '\t' ? "\\t" : c == '\r' ? "\\r" : c == '\n' ? "\\n" : "");
      if (c != '\t' && c != '\r' && c != '\n') {
        shown.append("\\x").append(1, kHex[byte >> 4]).append(1, kHex[byte & 0xF]);
      }
    } else {
      shown += c;
    }
  }
  shown += "'";
  if (length < text.size()) {
    shown += "...";
  }
  return shown;
}
