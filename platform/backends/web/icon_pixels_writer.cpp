// Runs when the program is built (under Node, as the WebAssembly tools run): writes, as C++ on its
// standard output, the table of icon_pixels.h, each image of the program's icon groups decoded by
// the resources' XPM reader. An image the reader refuses stops the build with its reason.
#include <cstddef>
#include <cstdio>
#include <string>

#include "res/resource_format.h"
#include "res/xpm_image.h"

int main() {
  const res::ResourceModule& module = res::ProgramResources();
  std::printf(
      "// Written by icon_pixels_writer from the program's icon images.\n"
      "#include \"platform/backends/web/icon_pixels.h\"\n\n"
      "namespace {\n");
  std::string rows;
  for (std::size_t group = 0; group < module.icons.size(); ++group) {
    const res::IconGroup& icons = module.icons[group];
    for (std::size_t image = 0; image < icons.images.size(); ++image) {
      std::string error;
      const auto read = res::ReadXpm(icons.images[image].xpm, res::kMostColours, &error);
      if (!read) {
        std::fprintf(stderr, "icon_pixels_writer: icon %d, image %zu: %s\n", icons.id, image,
                     error.c_str());
        return 1;
      }
      std::printf("constexpr std::uint8_t kPixels%zu_%zu[] = {", group, image);
      std::size_t column = 0;
      for (const std::uint8_t byte : res::Rgba(*read)) {
        std::printf("%s%u,", column++ % 24 == 0 ? "\n    " : "", static_cast<unsigned>(byte));
      }
      std::printf("\n};\n");
      rows += "    {" + std::to_string(group) + ", " + std::to_string(image) + ", " +
              std::to_string(read->width) + ", " + std::to_string(read->height) + ", kPixels" +
              std::to_string(group) + "_" + std::to_string(image) + "},\n";
    }
  }
  std::printf(
      "constexpr web_icons::Image kImages[] = {\n%s};\n}  // namespace\n\n"
      "std::span<const web_icons::Image> web_icons::Images() {\n"
      "  return kImages;\n}\n",
      rows.c_str());
  return 0;
}
