// Reads the images of the program's icon from their XPM C arrays into palette form: one palette
// index per pixel and a transparency flag, and gives them as RGBA bytes for a window system to
// show. Only the part of XPM that the icon files use is read: one line of width, height, colour
// count and characters per pixel, colour lines with a "c" key holding "#RRGGBB" or "None", then
// the pixel rows. Anything else is refused, with what is wrong. Writing the images out in a file
// format is left to the Windows icon writer (res/win32/ico_writer.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace res {

struct Rgb {
  std::uint8_t red, green, blue;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct IndexedImage {
  int width = 0;
  int height = 0;
  // The XPM's own colours in the order it lists them; a transparent colour is black here, so that
  // it leaves the screen unchanged where the mask lets it through.
  std::vector<Rgb> palette;
  std::vector<std::uint8_t> pixels;  // palette indices, rows from the top, left to right
  std::vector<bool> transparent;     // one flag per pixel, in the same order
};

// The most colours a palette index names.
inline constexpr std::size_t kMostColours = 256;

// Reads `xpm`, an array of as many lines as its header says, refusing an image with more than
// `maxColours` colours (transparency counting as one; never more than kMostColours): none then,
// with what is wrong in `error` where one is given.
std::optional<IndexedImage> ReadXpm(const char* const* xpm, std::size_t maxColours = kMostColours,
                                    std::string* error = nullptr);

// The image's pixels as red, green, blue and alpha bytes, rows from the top; a transparent pixel is
// all zero.
std::vector<std::uint8_t> Rgba(const IndexedImage& image);

}  // namespace res
