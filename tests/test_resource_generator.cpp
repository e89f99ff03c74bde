// The resource generator's own parts, on small made-up inputs: the XPM reader (colours, the
// transparent colour, what it refuses), the icon bitmap layout (bit packing, row padding, bottom-up
// rows, the mask) and the resource script's strings and control styles.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ico_writer.h"
#include "rc_script.h"
#include "xpm_image.h"

namespace {

using rcgen::Rgb;

TEST(XpmReader, ReadsColoursPixelsAndTransparency) {
  const char* const xpm[] = {"3 2 3 2",      "..\tc None", "ab c #102030",
                             "cd c #FFfe00", "..abcd",     "cdcd.."};
  const rcgen::IndexedImage image = rcgen::ReadXpm(xpm, 16);
  EXPECT_EQ(image.width, 3);
  EXPECT_EQ(image.height, 2);
  EXPECT_EQ(image.palette, (std::vector<Rgb>{{0, 0, 0}, {0x10, 0x20, 0x30}, {0xFF, 0xFE, 0x00}}));
  EXPECT_EQ(image.pixels, (std::vector<std::uint8_t>{0, 1, 2, 2, 2, 0}));
  EXPECT_EQ(image.transparent, (std::vector<bool>{true, false, false, false, false, true}));
}

TEST(XpmReader, RefusesWhatItCannotRead) {
  const char* const tooManyColours[] = {"1 1 3 1", "a c #000000", "b c #000001", "c c #000002",
                                        "a"};
  const char* const namedColour[] = {"1 1 1 1", "a c red", "a"};
  const char* const noColourKey[] = {"1 1 1 1", "a m #000000", "a"};
  const char* const shortRow[] = {"2 1 1 1", "a c #000000", "a"};
  const char* const undefinedColour[] = {"1 1 1 1", "a c #000000", "b"};
  const char* const duplicateColour[] = {"1 1 2 1", "a c #000000", "a c #FFFFFF", "a"};
  const char* const hotSpot[] = {"1 1 1 1 0 0", "a c #000000", "a"};
  const char* const badHex[] = {"1 1 1 1", "a c #00GG00", "a"};
  for (const char* const* xpm : {tooManyColours, namedColour, noColourKey, shortRow,
                                 undefinedColour, duplicateColour, hotSpot, badHex}) {
    EXPECT_THROW(rcgen::ReadXpm(xpm, 2), std::runtime_error) << xpm[0] << " / " << xpm[1];
  }
}

// What the window systems show: RGBA bytes, a transparent pixel all zero whatever its palette
// entry.
TEST(XpmReader, GivesRgbaPixelsWithTransparentOnesClear) {
  const char* const xpm[] = {"2 2 3 1", "a c #102030", "b c None", "c c #FFFE01", "ab", "ca"};
  const std::optional<res::IndexedImage> image = res::ReadXpm(xpm);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(res::Rgba(*image),
            (std::vector<std::uint8_t>{0x10, 0x20, 0x30, 255, 0, 0, 0, 0,  //
                                       0xFF, 0xFE, 0x01, 255, 0x10, 0x20, 0x30, 255}));
}

// A palette index is a byte: an image of more colours than it can name is refused, with the
// reason, whatever limit the caller gives.
TEST(XpmReader, RefusesMoreColoursThanAnIndexNames) {
  // A 1 x 1 image of `colours` colours, two characters each.
  const auto withColours = [](int colours) {
    std::vector<std::string> lines{"1 1 " + std::to_string(colours) + " 2"};
    for (int i = 0; i < colours; ++i) {
      lines.push_back(
          std::string{static_cast<char>('A' + i / 26), static_cast<char>('a' + i % 26)} +
          " c #000000");
    }
    lines.emplace_back("Aa");
    return lines;
  };
  const auto read = [](const std::vector<std::string>& lines, std::string* error) {
    std::vector<const char*> xpm;
    xpm.reserve(lines.size());
    for (const std::string& line : lines) {
      xpm.push_back(line.c_str());
    }
    return res::ReadXpm(xpm.data(), 1000, error);
  };
  std::string error;
  EXPECT_FALSE(read(withColours(257), &error).has_value());
  EXPECT_NE(error.find("more than the 256"), std::string::npos) << error;
  EXPECT_TRUE(read(withColours(256), nullptr).has_value());
}

// A 3 x 2 image at 4 bits: colour rows of 2 bytes padded to 4, mask rows of 1 byte padded to 4.
TEST(IconBitmap, PacksRowsBottomUpWithTheMaskAfterTheColours) {
  rcgen::IndexedImage image;
  image.width = 3;
  image.height = 2;
  image.palette = {{0, 0, 0}, {0x11, 0x22, 0x33}, {0xAA, 0xBB, 0xCC}};
  image.pixels = {0, 1, 2, 2, 1, 1};
  image.transparent = {true, false, false, false, false, true};
  const std::vector<std::uint8_t> bitmap = rcgen::IconBitmap(image, 4);

  ASSERT_EQ(bitmap.size(), 40U + 16 * 4 + 2 * 4 + 2 * 4);
  EXPECT_EQ(bitmap[0], 40);   // header size
  EXPECT_EQ(bitmap[4], 3);    // width
  EXPECT_EQ(bitmap[8], 4);    // height, doubled for the mask
  EXPECT_EQ(bitmap[14], 4);   // bits per pixel
  EXPECT_EQ(bitmap[20], 16);  // image bytes
  const std::vector<std::uint8_t> secondColour(bitmap.begin() + 44, bitmap.begin() + 48);
  EXPECT_EQ(secondColour, (std::vector<std::uint8_t>{0x33, 0x22, 0x11, 0}));  // blue first
  const std::vector<std::uint8_t> rows(bitmap.begin() + 104, bitmap.end());
  EXPECT_EQ(rows, (std::vector<std::uint8_t>{0x21, 0x10, 0, 0,  // bottom row: 2 1 1
                                             0x01, 0x20, 0, 0,  // top row: 0 1 2
                                             0x20, 0, 0, 0,     // bottom mask: . . x
                                             0x80, 0, 0, 0}));  // top mask: x . .
}

TEST(IconBitmap, RefusesAPaletteLargerThanItsDepth) {
  rcgen::IndexedImage image;
  image.width = image.height = 1;
  image.palette = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}};
  image.pixels = {0};
  image.transparent = {false};
  EXPECT_THROW(rcgen::IconBitmap(image, 1), std::runtime_error);
  EXPECT_NO_THROW(rcgen::IconBitmap(image, 4));
}

TEST(IconFile, DirectoryEntriesPointAtTheirBitmaps) {
  rcgen::IndexedImage large;
  large.width = large.height = 32;
  large.palette = {{0, 0, 0}};
  large.pixels.assign(std::size_t{1024}, 0);
  large.transparent.assign(std::size_t{1024}, false);
  rcgen::IndexedImage small = large;
  small.width = small.height = 16;
  small.pixels.resize(std::size_t{256});
  small.transparent.resize(std::size_t{256});
  const rcgen::IconFileImage images[] = {{&large, 4}, {&small, 4}};
  const std::vector<std::uint8_t> file = rcgen::IconFile(images);

  const auto dword = [&](std::size_t at) {
    return static_cast<std::size_t>(file[at] | file[at + 1] << 8 | file[at + 2] << 16 |
                                    file[at + 3] << 24);
  };
  EXPECT_EQ(file[2], 1);  // an icon
  EXPECT_EQ(file[4], 2);  // two images
  const std::size_t largeSize = rcgen::IconBitmap(large, 4).size();
  const std::size_t smallSize = rcgen::IconBitmap(small, 4).size();
  EXPECT_EQ(file[6], 32);
  EXPECT_EQ(file[8], 16);  // colours
  EXPECT_EQ(dword(14), largeSize);
  EXPECT_EQ(dword(18), 6U + 2 * 16);
  EXPECT_EQ(file[22], 16);
  EXPECT_EQ(dword(30), smallSize);
  EXPECT_EQ(dword(34), 6U + 2 * 16 + largeSize);
  EXPECT_EQ(file.size(), 6U + 2 * 16 + largeSize + smallSize);
}

TEST(ResourceScript, QuotesTextSoTheCompilerReadsItBack) {
  const struct {
    std::string_view text, quoted;
  } cases[] = {
      {"", R"("")"},
      {"&About Quelmire...", R"("&About Quelmire...")"},
      {R"(say "hi")", R"("say ""hi""")"},
      {"one\ntwo\tthree", R"("one\ntwo\tthree")"},
      {R"(C:\path)", R"("C:\\path")"},
  };
  for (const auto& c : cases) EXPECT_EQ(rcgen::RcString(c.text), c.quoted);
  EXPECT_THROW(rcgen::RcString("caf\xC3\xA9"), std::runtime_error);
  EXPECT_THROW(rcgen::RcString("bell\a"), std::runtime_error);
}

res::ControlTemplate Control(res::ControlKind kind, std::uint32_t style) {
  res::ControlTemplate control{};
  control.id = 1;
  control.kind = kind;
  control.style = style;
  return control;
}

TEST(ResourceScript, ControlStylesFollowTheKind) {
  const struct {
    res::ControlKind kind;
    std::uint32_t style;
    std::string_view expression;
  } cases[] = {
      {res::ControlKind::StaticText, res::kGroup, "WS_CHILD | WS_VISIBLE | SS_LEFT | WS_GROUP"},
      {res::ControlKind::StaticText, res::kCentered | res::kNoPrefix,
       "WS_CHILD | WS_VISIBLE | SS_NOPREFIX | SS_CENTER"},
      {res::ControlKind::Edit, res::kReadOnly | res::kTabStop,
       "WS_CHILD | WS_VISIBLE | ES_LEFT | ES_READONLY | WS_TABSTOP"},
      {res::ControlKind::DefaultPushButton, 0, "WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rcgen::ControlStyle(Control(c.kind, c.style)), c.expression);
  }
  // A style the kind has no use for is refused rather than dropped.
  EXPECT_THROW(rcgen::ControlStyle(Control(res::ControlKind::PushButton, res::kNumber)),
               std::runtime_error);
  EXPECT_THROW(rcgen::ControlStyle(Control(res::ControlKind::Edit, res::kNoPrefix)),
               std::runtime_error);
}

}  // namespace
