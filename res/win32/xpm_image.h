// Reads the images of the program's icon from their XPM C arrays into palette form: one palette
// index per pixel and a transparency flag. Only the part of XPM that the icon files use is read:
// one line of width, height, colour count and characters per pixel, colour lines with a "c" key
// holding "#RRGGBB" or "None", then the pixel rows. Anything else is refused with a message.
// Writing the images out in a file format is left to the icon writer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rcgen {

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

// Reads `xpm`, an array of as many lines as its header says, refusing an image with more than
// `maxColours` colours (transparency counting as one). Throws std::runtime_error with what is
// wrong.
IndexedImage ReadXpm(const char* const* xpm, std::size_t maxColours);

}  // namespace rcgen
