// Writes palette images as a Windows icon file (.ico): a directory of the images, then each image
// as a device-independent bitmap with its colour table, its colour (XOR) bits and its transparency
// (AND) mask, which is how icon resources carry them. Reading the images is left to the XPM reader,
// and embedding the file to the resource compiler.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "xpm_image.h"

namespace rcgen {

struct IconFileImage {
  const IndexedImage* image;
  int bitsPerPixel;  // 1, 4 or 8; the palette is padded to 2^bitsPerPixel entries
};

// One image as an icon resource holds it: BITMAPINFOHEADER (height doubled, for the mask), the
// colour table, the colour bits, the mask bits; rows bottom-up, each padded to four bytes.
std::vector<std::uint8_t> IconBitmap(const IndexedImage& image, int bitsPerPixel);

// The whole .ico file. Throws std::runtime_error if an image does not fit its bit depth or the
// format's 256-pixel limit.
std::vector<std::uint8_t> IconFile(std::span<const IconFileImage> images);

}  // namespace rcgen
