// The XPM reader: the header, the colour table and the pixel rows, each checked as it is read.
#include "xpm_image.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace rcgen {
namespace {

[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error("XPM: " + what);
}

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t pos = 0;
  while (true) {
    pos = line.find_first_not_of(" \t", pos);
    if (pos == std::string_view::npos) return words;
    const std::size_t end = std::min(line.find_first_of(" \t", pos), line.size());
    words.push_back(line.substr(pos, end - pos));
    pos = end;
  }
}

int PositiveNumber(std::string_view word, const char* what) {
  int value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc{} || end != word.data() + word.size() || value <= 0) {
    Fail(std::string(what) + " is not a positive number: \"" + std::string(word) + "\"");
  }
  return value;
}

std::uint8_t HexByte(std::string_view two) {
  unsigned value = 0;
  const auto [end, error] = std::from_chars(two.data(), two.data() + 2, value, 16);
  if (error != std::errc{} || end != two.data() + 2) Fail("bad hex digits in a colour");
  return static_cast<std::uint8_t>(value);
}

struct Colour {
  Rgb rgb;
  bool transparent;
};

// The colour of the "c" (colour display) key among the keys and values after a colour's
// characters: "None" or "#RRGGBB".
Colour ParseColour(std::string_view keys, std::string_view line) {
  const std::vector<std::string_view> words = Words(keys);
  for (std::size_t i = 0; i + 1 < words.size(); i += 2) {
    if (words[i] != "c") continue;
    const std::string_view value = words[i + 1];
    if (value == "None") return {{0, 0, 0}, true};
    if (value.size() == 7 && value[0] == '#') {
      return {
          {HexByte(value.substr(1, 2)), HexByte(value.substr(3, 2)), HexByte(value.substr(5, 2))},
          false};
    }
    Fail("colour \"" + std::string(value) + "\" is neither None nor #RRGGBB in \"" +
         std::string(line) + "\"");
  }
  Fail(R"(colour line without a "c" key: ")" + std::string(line) + "\"");
}

}  // namespace

IndexedImage ReadXpm(const char* const* xpm, std::size_t maxColours) {
  if (xpm == nullptr || xpm[0] == nullptr) Fail("no header line");
  const std::vector<std::string_view> header = Words(xpm[0]);
  if (header.size() != 4) {
    Fail(
        "the header must hold width, height, colours and characters per pixel, and only those: \"" +
        std::string(xpm[0]) + "\"");
  }
  IndexedImage image;
  image.width = PositiveNumber(header[0], "the width");
  image.height = PositiveNumber(header[1], "the height");
  const auto colours = static_cast<std::size_t>(PositiveNumber(header[2], "the colour count"));
  const auto perPixel = static_cast<std::size_t>(PositiveNumber(header[3], "characters per pixel"));
  if (colours > maxColours) {
    Fail(std::to_string(colours) + " colours, more than the " + std::to_string(maxColours) +
         " that the icon's palette holds; reduce the image's colours");
  }

  std::map<std::string, std::uint8_t, std::less<>> indexOf;
  std::vector<bool> isTransparent;
  for (std::size_t i = 0; i < colours; ++i) {
    const std::string_view text(xpm[1 + i]);
    if (text.size() < perPixel) Fail("colour line too short: \"" + std::string(text) + "\"");
    const std::string key(text.substr(0, perPixel));
    const Colour colour = ParseColour(text.substr(perPixel), text);
    if (!indexOf.emplace(key, static_cast<std::uint8_t>(i)).second) {
      Fail("colour \"" + key + "\" defined twice");
    }
    image.palette.push_back(colour.rgb);
    isTransparent.push_back(colour.transparent);
  }

  const auto width = static_cast<std::size_t>(image.width);
  const auto height = static_cast<std::size_t>(image.height);
  image.pixels.reserve(width * height);
  image.transparent.reserve(width * height);
  for (std::size_t y = 0; y < height; ++y) {
    const std::string_view row(xpm[1 + colours + y]);
    if (row.size() != width * perPixel) {
      Fail("pixel row " + std::to_string(y) + " is " + std::to_string(row.size()) +
           " characters long, not " + std::to_string(width * perPixel));
    }
    for (std::size_t x = 0; x < width; ++x) {
      const auto found = indexOf.find(row.substr(x * perPixel, perPixel));
      if (found == indexOf.end()) {
        Fail("pixel row " + std::to_string(y) + " uses a colour that is not defined");
      }
      image.pixels.push_back(found->second);
      image.transparent.push_back(isTransparent[found->second]);
    }
  }
  return image;
}

}  // namespace rcgen
