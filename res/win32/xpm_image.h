// The XPM reader as the resource generator uses it: the resources' reader (res/xpm_image.h),
// with a refused image reported as an exception, which ends the generator with its message.
#pragma once

#include <stdexcept>
#include <string>

#include "res/xpm_image.h"

namespace rcgen {

using res::IndexedImage;
using res::Rgb;

// Reads `xpm` as res::ReadXpm does; throws std::runtime_error with what is wrong.
inline IndexedImage ReadXpm(const char* const* xpm, std::size_t maxColours) {
  std::string error;
  std::optional<IndexedImage> image = res::ReadXpm(xpm, maxColours, &error);
  if (!image) {
    throw std::runtime_error(error);
  }
  return *std::move(image);
}

}  // namespace rcgen
