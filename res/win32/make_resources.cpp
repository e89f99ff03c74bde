// Runs on the build machine: writes the program's resources from the res:: tables as a resource
// script (quelmire.rc) and the icon it names (quelmire.ico) into the given directory, for the
// resource compiler to embed in the Windows executable. Compiling the script is left to the build.
#include <cstdio>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ico_writer.h"
#include "rc_script.h"
#include "res/resource_format.h"
#include "xpm_image.h"

namespace {

constexpr const char* kScriptName = "quelmire.rc";
constexpr const char* kIconName = "quelmire.ico";

// Colours the icon's palette can hold at the image's depth.
std::size_t PaletteSize(const res::IconImage& image) {
  return image.bitsPerPixel >= 1 && image.bitsPerPixel <= 8 ? std::size_t{1} << image.bitsPerPixel
                                                            : 0;
}

std::vector<std::uint8_t> MakeIcon(const res::IconGroup& group) {
  std::vector<rcgen::IndexedImage> images;
  for (const res::IconImage& source : group.images) {
    images.push_back(rcgen::ReadXpm(source.xpm, PaletteSize(source)));
    if (images.back().width != source.width || images.back().height != source.height) {
      throw std::runtime_error("icon " + std::to_string(group.id) + ": an image is " +
                               std::to_string(images.back().width) + " x " +
                               std::to_string(images.back().height) + ", not the " +
                               std::to_string(source.width) + " x " +
                               std::to_string(source.height) + " its table row says");
    }
  }
  std::vector<rcgen::IconFileImage> entries;
  for (std::size_t i = 0; i < images.size(); ++i) {
    entries.push_back({&images[i], group.images[i].bitsPerPixel});
  }
  return rcgen::IconFile(entries);
}

void WriteFile(const std::string& path, const std::string& contents) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << contents;
  file.close();
  if (!file) throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT-DIRECTORY\n", argc > 0 ? argv[0] : "make_resources");
    return 2;
  }
  try {
    const res::ResourceModule& module = res::ProgramResources();
    const std::string directory = std::string(argv[1]) + "/";

    std::ostringstream script;
    rcgen::WriteResourceScript(script, module, kIconName);
    const std::vector<std::uint8_t> icon = MakeIcon(module.icons.front());

    WriteFile(directory + kIconName, std::string(icon.begin(), icon.end()));
    WriteFile(directory + kScriptName, script.str());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
    return 1;
  }
  return 0;
}
