// Writes a palette image as a PNG file, enlarged by a whole factor: each pixel becomes a square
// block of identical pixels, so that a larger icon stays as crisp as the drawn one. The palette
// goes into PLTE and the transparent colour's zero alpha into tRNS. Compression is zlib's; reading
// the image is left to the XPM reader.
#pragma once

#include <cstdint>
#include <vector>

#include "xpm_image.h"

namespace rcgen {

// Throws std::runtime_error if the factor is not positive or the palette does not fit 8 bits.
std::vector<std::uint8_t> PngFile(const IndexedImage& image, int factor);

}  // namespace rcgen
