// The icon file writer. All numbers are little-endian, as Windows reads them.
#include "ico_writer.h"

#include <stdexcept>
#include <string>

namespace rcgen {
namespace {

constexpr std::uint32_t kInfoHeaderSize = 40;  // sizeof(BITMAPINFOHEADER)
constexpr std::size_t kDirectorySize = 6;      // ICONDIR without its entries
constexpr std::size_t kEntrySize = 16;         // ICONDIRENTRY

void Put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFFU));
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFFU));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  Put16(out, value & 0xFFFFU);
  Put16(out, value >> 16);
}

std::size_t RowBytes(int width, int bitsPerPixel) {
  const auto bits = static_cast<std::size_t>(width) * static_cast<std::size_t>(bitsPerPixel);
  return (bits + 31) / 32 * 4;
}

void CheckFits(const IndexedImage& image, int bitsPerPixel) {
  if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8) {
    throw std::runtime_error("icon: " + std::to_string(bitsPerPixel) +
                             " bits per pixel; only 1, 4 and 8 are written");
  }
  if (image.palette.size() > (std::size_t{1} << bitsPerPixel)) {
    throw std::runtime_error("icon: " + std::to_string(image.palette.size()) +
                             " colours do not fit in " + std::to_string(bitsPerPixel) +
                             " bits per pixel");
  }
  if (image.width < 1 || image.width > 256 || image.height < 1 || image.height > 256) {
    throw std::runtime_error("icon: an image must be 1 to 256 pixels wide and high");
  }
}

// Packs one row of `bitsPerPixel`-bit values, leftmost pixel in the highest bits of a byte.
void PutRow(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& values,
            std::size_t first, int width, int bitsPerPixel) {
  std::vector<std::uint8_t> row(RowBytes(width, bitsPerPixel), 0);
  const auto perByte = static_cast<std::size_t>(8 / bitsPerPixel);
  for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x) {
    const auto shift = static_cast<unsigned>(8 - bitsPerPixel) -
                       static_cast<unsigned>(x % perByte) * static_cast<unsigned>(bitsPerPixel);
    row[x / perByte] = static_cast<std::uint8_t>(row[x / perByte] | (values[first + x] << shift));
  }
  out.insert(out.end(), row.begin(), row.end());
}

}  // namespace

std::vector<std::uint8_t> IconBitmap(const IndexedImage& image, int bitsPerPixel) {
  CheckFits(image, bitsPerPixel);
  const auto width = static_cast<std::size_t>(image.width);
  const auto height = static_cast<std::size_t>(image.height);
  const std::size_t colourBytes = RowBytes(image.width, bitsPerPixel) * height;
  const std::size_t maskBytes = RowBytes(image.width, 1) * height;

  std::vector<std::uint8_t> out;
  Put32(out, kInfoHeaderSize);
  Put32(out, static_cast<std::uint32_t>(image.width));
  Put32(out, static_cast<std::uint32_t>(image.height * 2));  // colour bits and mask together
  Put16(out, 1);                                             // planes
  Put16(out, static_cast<std::uint32_t>(bitsPerPixel));
  Put32(out, 0);  // BI_RGB: not compressed
  Put32(out, static_cast<std::uint32_t>(colourBytes + maskBytes));
  for (int i = 0; i < 4; ++i) Put32(out, 0);  // resolution and colour counts: unused in icons

  const std::size_t tableSize = std::size_t{1} << bitsPerPixel;
  for (std::size_t i = 0; i < tableSize; ++i) {
    const Rgb colour = i < image.palette.size() ? image.palette[i] : Rgb{0, 0, 0};
    out.insert(out.end(), {colour.blue, colour.green, colour.red, 0});
  }

  std::vector<std::uint8_t> mask(image.transparent.begin(), image.transparent.end());
  for (std::size_t y = height; y-- > 0;) {
    PutRow(out, image.pixels, y * width, image.width, bitsPerPixel);
  }
  for (std::size_t y = height; y-- > 0;) {
    PutRow(out, mask, y * width, image.width, 1);
  }
  return out;
}

std::vector<std::uint8_t> IconFile(std::span<const IconFileImage> images) {
  std::vector<std::vector<std::uint8_t>> bitmaps;
  for (const IconFileImage& entry : images) {
    bitmaps.push_back(IconBitmap(*entry.image, entry.bitsPerPixel));
  }

  std::vector<std::uint8_t> out;
  Put16(out, 0);  // reserved
  Put16(out, 1);  // an icon, not a cursor
  Put16(out, static_cast<std::uint32_t>(images.size()));
  auto offset = static_cast<std::uint32_t>(kDirectorySize + kEntrySize * images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    const IndexedImage& image = *images[i].image;
    const int bits = images[i].bitsPerPixel;
    // A byte holds 1 to 255; 0 stands for 256 pixels, and for 256 or more colours.
    out.push_back(static_cast<std::uint8_t>(image.width & 0xFF));
    out.push_back(static_cast<std::uint8_t>(image.height & 0xFF));
    out.push_back(static_cast<std::uint8_t>(bits >= 8 ? 0 : 1 << bits));
    out.push_back(0);  // reserved
    Put16(out, 1);     // planes
    Put16(out, static_cast<std::uint32_t>(bits));
    Put32(out, static_cast<std::uint32_t>(bitmaps[i].size()));
    Put32(out, offset);
    offset += static_cast<std::uint32_t>(bitmaps[i].size());
  }
  for (const auto& bitmap : bitmaps) out.insert(out.end(), bitmap.begin(), bitmap.end());
  return out;
}

}  // namespace rcgen
