// The program's icon images as RGBA pixels, decoded when the program is built by the resources'
// one XPM reader (icon_pixels_writer.cpp writes the table), so that the page's program carries
// the pixels rather than a reader: a few kilobytes of data instead of some twenty-five of code.
#pragma once

#include <cstdint>
#include <span>

namespace web_icons {

// One image of one of the program's icon groups, named by their places in the resources' tables.
struct Image {
  int group;  // the group's index in res::ProgramResources().icons
  int image;  // the image's index in that group
  int width, height;
  const std::uint8_t* rgba;  // width * height * 4 bytes, rows from the top
};

// Every image of every group that the reader read; an image it refused is not there.
std::span<const Image> Images();

}  // namespace web_icons
