// The shapes of the program's resources: dialog templates with their controls, the string table,
// icon groups and the version block. The resources themselves are plain data of these types, one
// source for both systems: on Windows the build makes real embedded resources of every field
// (res/win32), which the Win32 backend builds its dialogs from; elsewhere the class library looks
// strings and icons up in them and the Qt, web and headless backends build windows from the
// templates. Those have no use for the languages, the template font's face (the desktop's or the
// page's font stands in for it) or the version block; they are kept for the Windows resources.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The identifiers every dialog's OK and Cancel buttons have, which are also the results a dialog
// ends with. windows.h defines the same two as macros of the same values; where it came first,
// they stand.
#ifndef IDOK
inline constexpr int IDOK = 1;
#endif
#ifndef IDCANCEL
inline constexpr int IDCANCEL = 2;
#endif
// The identifier of a control that needs none (a label, a frame); winres.h defines it as a macro.
#ifndef IDC_STATIC
inline constexpr int IDC_STATIC = -1;
#endif

namespace res {

// Resource languages, as language identifiers.
inline constexpr std::uint16_t kEnglishUnitedStates = 1033;
inline constexpr std::uint16_t kFrenchFrance = 1036;

// Window and control styles that a template may carry.
enum Style : std::uint32_t {
  kPopup = 1U << 0,
  kVisible = 1U << 1,
  kCaption = 1U << 2,
  kSystemMenu = 1U << 3,
  kModalFrame = 1U << 4,
  kSetFont = 1U << 5,
  kTabStop = 1U << 6,
  kGroup = 1U << 7,
  kBorder = 1U << 8,
  kNumber = 1U << 9,  // an edit that takes only digit keystrokes
  kReadOnly = 1U << 10,
  kAutoHScroll = 1U << 11,
  kNoPrefix = 1U << 12,  // a static text that shows & as it is
  kCentered = 1U << 13,  // a static text centred in its rectangle
  kMinimizeBox = 1U << 14,
  kMaximizeBox = 1U << 15,
};

// Extended window styles.
enum ExStyle : std::uint32_t {
  kAppWindow = 1U << 0,  // the window has its own taskbar entry
};

enum class ControlKind {
  PushButton,
  DefaultPushButton,
  Edit,
  StaticText,
  StaticIcon,  // shows the icon resource named by `resourceId`
  BlackRectangle,
  GroupBox,
};

// A rectangle in dialog units: x, y, width, height.
struct Rect {
  int x, y, cx, cy;
};

struct ControlTemplate {
  int id;  // IDC_STATIC for a control with no identifier
  ControlKind kind;
  std::string_view text;
  Rect rect;
  std::uint32_t style;
  int resourceId = 0;               // for a static icon
  std::string_view accessibleName;  // what a screen reader calls an edit; empty for others
};

// The character set a dialog font asks for; the face's default is the only one used.
enum class FontCharset { Default };

struct FontSpec {
  std::string_view face;
  int pointSize;
  int weight = 0;  // 0 for the face's default weight, otherwise 1 (thin) to 1000 (heaviest)
  bool italic = false;
  FontCharset charset = FontCharset::Default;
};

// A classic template carries only a font's face and size; an extended one also its weight, slant
// and character set, and the controls' help identifiers and extended styles.
enum class TemplateForm { Classic, Extended };

struct DialogTemplate {
  int id;
  std::uint16_t language;
  std::string_view caption;
  Rect rect;
  FontSpec font;
  std::uint32_t style;
  std::uint32_t exStyle;
  std::span<const ControlTemplate> controls;
  TemplateForm form = TemplateForm::Classic;
};

struct StringResource {
  int id;
  std::uint16_t language;
  std::string_view text;
};

// One image of an icon group, as XPM text (the format's own C array form).
struct IconImage {
  int width, height, bitsPerPixel;
  const char* const* xpm;
};

struct IconGroup {
  int id;
  std::uint16_t language;
  std::span<const IconImage> images;
  // The same design as a scalable drawing (SVG text), for the sizes no image is drawn at; empty
  // when there is none. Windows' icon resources carry the images alone.
  std::string_view scalable = {};
};

// The sizes, in pixels, of the installed theme images, for desktops that ask for more than the
// drawn images. A window icon offers the drawn sizes and makes these by the same rule when asked.
inline constexpr int kIconSizes[] = {16, 32, 48, 64, 96, 128, 256};

// The drawn image that an icon of `size` pixels shows as it is: the one drawn at that size; else,
// where the group has no scalable drawing to render at that size, the largest whose width divides
// the size, each of its pixels a square block of size / width pixels, so that a larger icon stays
// as crisp as the drawn one. None when the drawing is to be rendered, or no image divides the size.
inline const IconImage* DrawnImageFor(const IconGroup& group, int size) {
  const IconImage* best = nullptr;
  for (const IconImage& image : group.images) {
    if (image.width == size) {
      return &image;
    }
    if (group.scalable.empty() && size % image.width == 0 &&
        (best == nullptr || image.width > best->width)) {
      best = &image;
    }
  }
  return best;
}

struct VersionString {
  std::string_view key;
  std::string_view value;
};

// The system a file is built for, and what kind of file it is, as a version block states them.
enum class FileOs { Windows32 };
enum class FileType { Application };

struct VersionBlock {
  std::uint16_t fileVersion[4];
  std::uint16_t productVersion[4];
  std::uint32_t flagsMask;
  std::uint32_t flags;
  FileOs fileOs;
  FileType fileType;
  std::uint32_t fileSubtype;
  std::uint64_t fileDate;
  std::uint16_t language;
  std::uint16_t codePage;
  std::span<const VersionString> strings;
};

// All the resources of one module, as the window layer looks them up by identifier.
struct ResourceModule {
  std::span<const DialogTemplate> dialogs;
  std::span<const StringResource> strings;
  std::span<const IconGroup> icons;
  const VersionBlock* version;
};

// The row with the identifier in one of a module's tables, or none: the one lookup for every kind
// of resource.
template <typename Row>
const Row* Find(std::span<const Row> rows, int id) {
  const auto it = std::find_if(rows.begin(), rows.end(), [id](const Row& r) { return r.id == id; });
  return it != rows.end() ? &*it : nullptr;
}

// The text of a string of the module's table, or none when it has no such string.
inline std::optional<std::string> StringText(const ResourceModule& module, int id) {
  const StringResource* string = Find(module.strings, id);
  return string != nullptr ? std::optional<std::string>(string->text) : std::nullopt;
}

// The program's own resources.
const ResourceModule& ProgramResources();

}  // namespace res
