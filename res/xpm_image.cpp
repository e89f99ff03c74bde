// The XPM reader: the header, the colour table and the pixel rows, each checked as it is read. The
// first fault ends the reading, with its description; nothing is thrown, so that a program built
// without exceptions reads the same way.
#include "res/xpm_image.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <string_view>

namespace res {
namespace {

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

struct Colour {
  Rgb rgb;
  bool transparent;
};

// One reading, which keeps the first fault it meets.
class Reader {
 public:
  std::optional<IndexedImage> Read(const char* const* xpm, std::size_t maxColours);
  const std::string& Fault() const { return m_fault; }

 private:
  std::nullopt_t Fail(const std::string& what) {
    if (m_fault.empty()) {
      m_fault = "XPM: " + what;
    }
    return std::nullopt;
  }
  std::optional<int> PositiveNumber(std::string_view word, const char* what);
  std::optional<std::uint8_t> HexByte(std::string_view two);
  std::optional<Colour> ParseColour(std::string_view keys, std::string_view line);

  std::string m_fault;
};

std::optional<int> Reader::PositiveNumber(std::string_view word, const char* what) {
  int value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc{} || end != word.data() + word.size() || value <= 0) {
    return Fail(std::string(what) + " is not a positive number: \"" + std::string(word) + "\"");
  }
  return value;
}

std::optional<std::uint8_t> Reader::HexByte(std::string_view two) {
  unsigned value = 0;
  const auto [end, error] = std::from_chars(two.data(), two.data() + 2, value, 16);
  if (error != std::errc{} || end != two.data() + 2) return Fail("bad hex digits in a colour");
  return static_cast<std::uint8_t>(value);
}

// The colour of the "c" (colour display) key among the keys and values after a colour's
// characters: "None" or "#RRGGBB".
std::optional<Colour> Reader::ParseColour(std::string_view keys, std::string_view line) {
  const std::vector<std::string_view> words = Words(keys);
  for (std::size_t i = 0; i + 1 < words.size(); i += 2) {
    if (words[i] != "c") continue;
    const std::string_view value = words[i + 1];
    if (value == "None") return Colour{{0, 0, 0}, true};
    if (value.size() == 7 && value[0] == '#') {
      const auto red = HexByte(value.substr(1, 2));
      const auto green = HexByte(value.substr(3, 2));
      const auto blue = HexByte(value.substr(5, 2));
      if (!red || !green || !blue) return std::nullopt;
      return Colour{{*red, *green, *blue}, false};
    }
    return Fail("colour \"" + std::string(value) + "\" is neither None nor #RRGGBB in \"" +
                std::string(line) + "\"");
  }
  return Fail(R"(colour line without a "c" key: ")" + std::string(line) + "\"");
}

std::optional<IndexedImage> Reader::Read(const char* const* xpm, std::size_t maxColours) {
  if (xpm == nullptr || xpm[0] == nullptr) return Fail("no header line");
  const std::vector<std::string_view> header = Words(xpm[0]);
  if (header.size() != 4) {
    return Fail(
        "the header must hold width, height, colours and characters per pixel, and only those: \"" +
        std::string(xpm[0]) + "\"");
  }
  const auto width = PositiveNumber(header[0], "the width");
  const auto height = PositiveNumber(header[1], "the height");
  const auto colourCount = PositiveNumber(header[2], "the colour count");
  const auto charsPerPixel = PositiveNumber(header[3], "characters per pixel");
  if (!width || !height || !colourCount || !charsPerPixel) return std::nullopt;
  const auto colours = static_cast<std::size_t>(*colourCount);
  const auto perPixel = static_cast<std::size_t>(*charsPerPixel);
  if (const std::size_t most = std::min(maxColours, kMostColours); colours > most) {
    return Fail(std::to_string(colours) + " colours, more than the " + std::to_string(most) +
                " that the icon's palette holds; reduce the image's colours");
  }
  IndexedImage image;
  image.width = *width;
  image.height = *height;

  std::map<std::string, std::uint8_t, std::less<>> indexOf;
  std::vector<bool> isTransparent;
  for (std::size_t i = 0; i < colours; ++i) {
    const std::string_view text(xpm[1 + i]);
    if (text.size() < perPixel) return Fail("colour line too short: \"" + std::string(text) + "\"");
    const std::string key(text.substr(0, perPixel));
    const std::optional<Colour> parsed = ParseColour(text.substr(perPixel), text);
    if (!parsed) return std::nullopt;
    if (!indexOf.emplace(key, static_cast<std::uint8_t>(i)).second) {
      return Fail("colour \"" + key + "\" defined twice");
    }
    const Colour colour = *parsed;
    image.palette.push_back(colour.rgb);
    isTransparent.push_back(colour.transparent);
  }

  // With one character a pixel, as the icons have, a pixel's colour is an entry of a table by
  // that character; longer keys are looked up by name.
  constexpr int kUndefined = -1;
  std::array<int, 256> byCharacter{};
  byCharacter.fill(kUndefined);
  if (perPixel == 1) {
    for (const auto& [key, index] : indexOf) {
      byCharacter[static_cast<unsigned char>(key.front())] = index;
    }
  }
  const auto colourOf = [&](std::string_view key) {
    if (perPixel == 1) {
      return byCharacter[static_cast<unsigned char>(key.front())];
    }
    const auto found = indexOf.find(key);
    return found != indexOf.end() ? int{found->second} : kUndefined;
  };

  const auto columns = static_cast<std::size_t>(image.width);
  const auto rows = static_cast<std::size_t>(image.height);
  image.pixels.resize(columns * rows);
  image.transparent.assign(columns * rows, false);
  std::size_t pixel = 0;
  for (std::size_t y = 0; y < rows; ++y) {
    const std::string_view row(xpm[1 + colours + y]);
    if (row.size() != columns * perPixel) {
      return Fail("pixel row " + std::to_string(y) + " is " + std::to_string(row.size()) +
                  " characters long, not " + std::to_string(columns * perPixel));
    }
    for (std::size_t x = 0; x < columns; ++x) {
      const int index = colourOf(row.substr(x * perPixel, perPixel));
      if (index == kUndefined) {
        return Fail("pixel row " + std::to_string(y) + " uses a colour that is not defined");
      }
      image.pixels[pixel] = static_cast<std::uint8_t>(index);
      if (isTransparent[static_cast<std::size_t>(index)]) {
        image.transparent[pixel] = true;
      }
      ++pixel;
    }
  }
  return image;
}

}  // namespace

std::optional<IndexedImage> ReadXpm(const char* const* xpm, std::size_t maxColours,
                                    std::string* error) {
  Reader reader;
  std::optional<IndexedImage> image = reader.Read(xpm, maxColours);
  if (!image && error != nullptr) {
    *error = reader.Fault();
  }
  return image;
}

std::vector<std::uint8_t> Rgba(const IndexedImage& image) {
  std::vector<std::uint8_t> bytes(image.pixels.size() * 4);
  std::uint8_t* out = bytes.data();
  for (std::size_t i = 0; i < image.pixels.size(); ++i, out += 4) {
    if (!image.transparent[i]) {  // a transparent pixel stays all zero
      const Rgb colour = image.palette[image.pixels[i]];
      out[0] = colour.red;
      out[1] = colour.green;
      out[2] = colour.blue;
      out[3] = 255;
    }
  }
  return bytes;
}

}  // namespace res
