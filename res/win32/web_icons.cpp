// Runs on the build machine: writes the program's icon as the PNG images a web page's manifest
// offers a phone (icon-SIZE.png for each size named on the command line), from the drawn images of
// the icon group by the same whole-multiple rule as the desktop's theme images. Naming them in the
// manifest is left to the site.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <string>

#include "png_writer.h"
#include "res/resource.h"
#include "res/resource_format.h"
#include "xpm_image.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s OUTPUT-DIRECTORY SIZE...\n", argc > 0 ? argv[0] : "web_icons");
    return 2;
  }
  try {
    const res::IconGroup* group = res::Find(res::ProgramResources().icons, IDR_MAINFRAME);
    if (group == nullptr) throw std::runtime_error("the resources have no program icon");
    for (int i = 2; i < argc; ++i) {
      const int size = std::atoi(argv[i]);
      const res::IconImage* drawn = res::DrawnImageFor(*group, size);
      if (drawn == nullptr) {
        throw std::runtime_error("no drawn image divides " + std::string(argv[i]));
      }
      const rcgen::IndexedImage image = rcgen::ReadXpm(drawn->xpm, 256);
      const std::vector<std::uint8_t> png = rcgen::PngFile(image, size / drawn->width);
      const std::string path = std::string(argv[1]) + "/icon-" + std::to_string(size) + ".png";
      std::ofstream file(path, std::ios::binary | std::ios::trunc);
      file.write(reinterpret_cast<const char*>(png.data()),
                 static_cast<std::streamsize>(png.size()));
      file.close();
      if (!file) throw std::runtime_error("cannot write " + path);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
    return 1;
  }
  return 0;
}
