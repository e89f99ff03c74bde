// The PNG writer: signature, IHDR, PLTE, tRNS, one IDAT and IEND, each chunk with its CRC.
#include "png_writer.h"

#include <zlib.h>

#include <stdexcept>
#include <string_view>

namespace rcgen {
namespace {

void PutBig32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) {
    out.push_back(static_cast<std::uint8_t>(value >> shift));
  }
}

void Chunk(std::vector<std::uint8_t>& out, std::string_view type,
           const std::vector<std::uint8_t>& data) {
  PutBig32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
  PutBig32(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

std::vector<std::uint8_t> PngFile(const IndexedImage& image, int factor) {
  if (factor < 1) throw std::runtime_error("PNG: the enlargement must be at least 1");
  // The XPM reader keeps a transparent colour as an entry of its own: that entry's alpha is zero.
  if (image.palette.empty() || image.palette.size() > 256) {
    throw std::runtime_error("PNG: the palette does not fit 8 bits");
  }
  std::vector<std::uint8_t> alpha(image.palette.size(), 255);
  bool anyTransparent = false;
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    if (image.transparent[i]) {
      alpha[image.pixels[i]] = 0;
      anyTransparent = true;
    }
  }

  const auto scale = static_cast<std::size_t>(factor);
  const auto drawnWidth = static_cast<std::size_t>(image.width);
  const std::size_t width = drawnWidth * scale;
  const std::size_t height = static_cast<std::size_t>(image.height) * scale;
  // Scanlines: a filter byte, then one index a pixel. A row that repeats the one above is filtered
  // "Up" (all zeros), which deflate reduces to almost nothing.
  std::vector<std::uint8_t> raw;
  raw.reserve(height * (width + 1));
  for (std::size_t y = 0; y < height; ++y) {
    if (y % scale != 0) {
      raw.push_back(2);
      raw.insert(raw.end(), width, 0);
      continue;
    }
    raw.push_back(0);
    for (std::size_t x = 0; x < width; ++x) {
      const std::size_t at = y / scale * drawnWidth + x / scale;
      raw.push_back(image.pixels[at]);
    }
  }
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()),
                Z_BEST_COMPRESSION) != Z_OK) {
    throw std::runtime_error("PNG: zlib could not compress the image");
  }
  packed.resize(packedSize);

  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  PutBig32(header, static_cast<std::uint32_t>(width));
  PutBig32(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {8, 3, 0, 0, 0});  // 8-bit indices, palette, deflate, no interlace
  Chunk(out, "IHDR", header);
  std::vector<std::uint8_t> palette;
  for (const Rgb& colour : image.palette) {
    palette.insert(palette.end(), {colour.red, colour.green, colour.blue});
  }
  Chunk(out, "PLTE", palette);
  if (anyTransparent) Chunk(out, "tRNS", alpha);
  Chunk(out, "IDAT", packed);
  Chunk(out, "IEND", {});
  return out;
}

}  // namespace rcgen
