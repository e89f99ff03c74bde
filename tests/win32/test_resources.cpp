// Reads the resources embedded in this executable back through the Win32 resource functions and
// compares them, field by field, with the res:: tables they were made from: the dialog templates
// in their binary forms, the string table, the icon group and its images pixel by pixel, and the
// version block, each in the language the tables give it. The Win32 encoding of the tables' style
// bits, control kinds and version fields is stated here again from <windows.h>, independently of
// the generator, so that a wrong name in the generator shows up as a wrong value here.
// Before <windows.h>, whose IDOK and IDCANCEL macros would otherwise rename the constants.
#include "res/resource.h"
#include "res/resource_format.h"
#include "xpm_image.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cwctype>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using res::ControlKind;

// ---- The expected Win32 encoding of the tables ----

struct StyleValue {
  std::uint32_t bit;
  DWORD value;
};

constexpr StyleValue kDialogStyleValues[] = {
    {res::kPopup, WS_POPUP},
    {res::kVisible, WS_VISIBLE},
    {res::kCaption, WS_CAPTION},
    {res::kSystemMenu, WS_SYSMENU},
    {res::kModalFrame, DS_MODALFRAME},
    {res::kSetFont, DS_SETFONT},
    {res::kBorder, WS_BORDER},
    {res::kMinimizeBox, WS_MINIMIZEBOX},
    {res::kMaximizeBox, WS_MAXIMIZEBOX},
};

constexpr StyleValue kExStyleValues[] = {{res::kAppWindow, WS_EX_APPWINDOW}};

constexpr StyleValue kControlStyleValues[] = {
    {res::kTabStop, WS_TABSTOP},
    {res::kGroup, WS_GROUP},
    {res::kBorder, WS_BORDER},
};

constexpr StyleValue kEditStyleValues[] = {
    {res::kNumber, ES_NUMBER},
    {res::kReadOnly, ES_READONLY},
    {res::kAutoHScroll, ES_AUTOHSCROLL},
    {res::kCentered, ES_CENTER},
};

constexpr StyleValue kStaticStyleValues[] = {
    {res::kNoPrefix, SS_NOPREFIX},
    {res::kCentered, SS_CENTER},
};

struct KindValue {
  ControlKind kind;
  WORD classAtom;
  std::wstring_view className;
  DWORD baseStyle;
  std::span<const StyleValue> classStyles;
};

constexpr KindValue kKindValues[] = {
    {ControlKind::PushButton, 0x0080, L"Button", BS_PUSHBUTTON, {}},
    {ControlKind::DefaultPushButton, 0x0080, L"Button", BS_DEFPUSHBUTTON, {}},
    {ControlKind::GroupBox, 0x0080, L"Button", BS_GROUPBOX, {}},
    {ControlKind::Edit, 0x0081, L"Edit", ES_LEFT, kEditStyleValues},
    {ControlKind::StaticText, 0x0082, L"Static", SS_LEFT, kStaticStyleValues},
    {ControlKind::StaticIcon, 0x0082, L"Static", SS_ICON, kStaticStyleValues},
    {ControlKind::BlackRectangle, 0x0082, L"Static", SS_BLACKRECT, {}},
};

const KindValue& KindOf(ControlKind kind) {
  const auto* found = std::find_if(std::begin(kKindValues), std::end(kKindValues),
                                   [&](const KindValue& k) { return k.kind == kind; });
  if (found == std::end(kKindValues)) throw std::logic_error("a control kind without a class");
  return *found;
}

// The value of `bits`; a bit that none of the tables gives fails the test.
DWORD StyleOf(std::uint32_t bits, std::initializer_list<std::span<const StyleValue>> tables) {
  DWORD value = 0;
  std::uint32_t known = 0;
  for (const auto& table : tables) {
    for (const StyleValue& s : table) {
      if ((bits & s.bit) == 0) continue;
      value |= s.value;
      known |= s.bit;
    }
  }
  EXPECT_EQ(known, bits) << "style bits with no Win32 value";
  return value;
}

DWORD ControlStyleOf(const res::ControlTemplate& control) {
  const KindValue& kind = KindOf(control.kind);
  return WS_CHILD | WS_VISIBLE | kind.baseStyle |
         StyleOf(control.style, {kind.classStyles, kControlStyleValues});
}

template <typename Meaning>
struct Named {
  Meaning meaning;
  DWORD value;
};
constexpr Named<res::FileOs> kFileOsValues[] = {{res::FileOs::Windows32, VOS__WINDOWS32}};
constexpr Named<res::FileType> kFileTypeValues[] = {{res::FileType::Application, VFT_APP}};

template <typename Meaning>
DWORD ValueOf(std::span<const Named<Meaning>> table, Meaning meaning) {
  const auto found = std::find_if(table.begin(), table.end(),
                                  [&](const Named<Meaning>& n) { return n.meaning == meaning; });
  if (found == table.end()) throw std::logic_error("a version block meaning with no value");
  return found->value;
}

// ---- Reading the module's resources ----

HMODULE Self() {
  return GetModuleHandleW(nullptr);
}

std::wstring Wide(std::string_view text) {
  return {text.begin(), text.end()};
}  // ASCII only

std::span<const std::uint8_t> Resource(LPCWSTR type, int id, WORD language) {
  HRSRC found = FindResourceExW(Self(), type, MAKEINTRESOURCEW(id), language);
  if (found == nullptr) return {};
  const void* data = LockResource(LoadResource(Self(), found));
  return {static_cast<const std::uint8_t*>(data), SizeofResource(Self(), found)};
}

BOOL CALLBACK AddLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR list) {
  reinterpret_cast<std::vector<WORD>*>(list)->push_back(language);
  return TRUE;
}

// Every language in which the module holds resource `id` of `type`.
std::vector<WORD> LanguagesOf(LPCWSTR type, int id) {
  std::vector<WORD> languages;
  EnumResourceLanguagesW(Self(), type, MAKEINTRESOURCEW(id), AddLanguage,
                         reinterpret_cast<LONG_PTR>(&languages));
  return languages;
}

// Reads little-endian fields in order; reading past the end throws, which fails the test.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

  std::size_t Position() const { return m_pos; }
  void Seek(std::size_t pos) { m_pos = pos; }
  void AlignDword() { m_pos = (m_pos + 3) & ~std::size_t{3}; }

  std::uint8_t Byte() {
    if (m_pos >= m_bytes.size()) throw std::out_of_range("read past the end of a resource");
    return m_bytes[m_pos++];
  }
  WORD Word() {
    const auto low = Byte();
    return static_cast<WORD>(low | Byte() << 8);
  }
  DWORD Dword() {
    const DWORD low = Word();
    return low | static_cast<DWORD>(Word()) << 16;
  }
  short Short() { return static_cast<short>(Word()); }

  std::wstring String() {
    std::wstring text;
    for (WORD c = Word(); c != 0; c = Word()) text += static_cast<wchar_t>(c);
    return text;
  }

  // A name or a number, as dialog templates give menus, classes and texts.
  struct NameOrOrdinal {
    bool isOrdinal = false;
    WORD ordinal = 0;
    std::wstring name;
  };
  NameOrOrdinal NameOrNumber() {
    NameOrOrdinal result;
    const WORD first = Word();
    if (first == 0xFFFF) {
      result.isOrdinal = true;
      result.ordinal = Word();
    } else if (first != 0) {
      result.name = static_cast<wchar_t>(first) + String();
    }
    return result;
  }

 private:
  std::span<const std::uint8_t> m_bytes;
  std::size_t m_pos = 0;
};

bool SameClass(const Reader::NameOrOrdinal& found, const KindValue& kind) {
  if (found.isOrdinal) return found.ordinal == kind.classAtom;
  return std::equal(found.name.begin(), found.name.end(), kind.className.begin(),
                    kind.className.end(), [](wchar_t a, wchar_t b) {
                      return std::towlower(static_cast<wint_t>(a)) ==
                             std::towlower(static_cast<wint_t>(b));
                    });
}

void ExpectEmpty(const Reader::NameOrOrdinal& field, const char* what) {
  EXPECT_FALSE(field.isOrdinal) << what;
  EXPECT_TRUE(field.name.empty()) << what;
}

void ExpectRect(Reader& in, const res::Rect& rect) {
  EXPECT_EQ(in.Short(), rect.x);
  EXPECT_EQ(in.Short(), rect.y);
  EXPECT_EQ(in.Short(), rect.cx);
  EXPECT_EQ(in.Short(), rect.cy);
}

void ExpectControlContent(Reader& in, const res::ControlTemplate& control) {
  const KindValue& kind = KindOf(control.kind);
  const Reader::NameOrOrdinal windowClass = in.NameOrNumber();
  EXPECT_TRUE(SameClass(windowClass, kind));
  const Reader::NameOrOrdinal text = in.NameOrNumber();
  if (control.kind == ControlKind::StaticIcon) {
    EXPECT_TRUE(text.isOrdinal) << "a static icon names its icon by number";
    EXPECT_EQ(text.ordinal, control.resourceId);
  } else {
    EXPECT_FALSE(text.isOrdinal);
    EXPECT_EQ(text.name, Wide(control.text));
  }
  EXPECT_EQ(in.Word(), 0) << "no creation data";
}

// What both forms of template hold after the control count, in the same order: the rectangle, no
// menu, the default window class, the caption and the font's size.
void ExpectFrameCaptionAndFontSize(Reader& in, const res::DialogTemplate& dialog) {
  ExpectRect(in, dialog.rect);
  ExpectEmpty(in.NameOrNumber(), "menu");
  ExpectEmpty(in.NameOrNumber(), "window class");
  EXPECT_EQ(in.String(), Wide(dialog.caption));
  EXPECT_EQ(in.Word(), dialog.font.pointSize);
}

// DLGTEMPLATEEX and its DLGITEMTEMPLATEEX items.
void ExpectExtendedTemplate(Reader& in, const res::DialogTemplate& dialog) {
  EXPECT_EQ(in.Word(), 1) << "dlgVer";
  EXPECT_EQ(in.Word(), 0xFFFF) << "the extended template's signature";
  EXPECT_EQ(in.Dword(), 0U) << "helpID";
  EXPECT_EQ(in.Dword(), StyleOf(dialog.exStyle, {kExStyleValues})) << "exStyle";
  EXPECT_EQ(in.Dword(), StyleOf(dialog.style, {kDialogStyleValues})) << "style";
  ASSERT_EQ(in.Word(), dialog.controls.size());
  ASSERT_NE(dialog.style & res::kSetFont, 0U);  // else no font follows the caption
  ExpectFrameCaptionAndFontSize(in, dialog);
  EXPECT_EQ(in.Word(), dialog.font.weight);
  EXPECT_EQ(in.Byte(), dialog.font.italic ? 1 : 0);
  ASSERT_EQ(dialog.font.charset, res::FontCharset::Default);
  EXPECT_EQ(in.Byte(), DEFAULT_CHARSET);
  EXPECT_EQ(in.String(), Wide(dialog.font.face));

  for (const res::ControlTemplate& control : dialog.controls) {
    SCOPED_TRACE("control " + std::to_string(&control - dialog.controls.data() + 1));
    in.AlignDword();
    EXPECT_EQ(in.Dword(), 0U) << "helpID";
    EXPECT_EQ(in.Dword(), 0U) << "exStyle";
    EXPECT_EQ(in.Dword(), ControlStyleOf(control)) << "style";
    ExpectRect(in, control.rect);
    EXPECT_EQ(in.Dword(), static_cast<DWORD>(control.id));
    ExpectControlContent(in, control);
  }
}

// DLGTEMPLATE and its DLGITEMTEMPLATE items.
void ExpectClassicTemplate(Reader& in, const res::DialogTemplate& dialog) {
  EXPECT_EQ(in.Dword(), StyleOf(dialog.style, {kDialogStyleValues})) << "style";
  EXPECT_EQ(in.Dword(), StyleOf(dialog.exStyle, {kExStyleValues})) << "exStyle";
  ASSERT_EQ(in.Word(), dialog.controls.size());
  ASSERT_NE(dialog.style & res::kSetFont, 0U);  // else no font follows the caption
  ExpectFrameCaptionAndFontSize(in, dialog);
  EXPECT_EQ(in.String(), Wide(dialog.font.face));

  for (const res::ControlTemplate& control : dialog.controls) {
    SCOPED_TRACE("control " + std::to_string(&control - dialog.controls.data() + 1));
    in.AlignDword();
    EXPECT_EQ(in.Dword(), ControlStyleOf(control)) << "style";
    EXPECT_EQ(in.Dword(), 0U) << "exStyle";
    ExpectRect(in, control.rect);
    EXPECT_EQ(in.Word(), static_cast<WORD>(control.id));
    ExpectControlContent(in, control);
  }
}

const res::ResourceModule& Tables() {
  return res::ProgramResources();
}

TEST(Win32Resources, EveryResourceThatTheProgramNamesIsPresent) {
  EXPECT_NE(FindResourceW(Self(), MAKEINTRESOURCEW(IDD_QUELMIRE_DIALOG), RT_DIALOG), nullptr);
  EXPECT_NE(FindResourceW(Self(), MAKEINTRESOURCEW(IDD_ABOUTBOX), RT_DIALOG), nullptr);
  EXPECT_NE(FindResourceW(Self(), MAKEINTRESOURCEW(IDR_MAINFRAME), RT_GROUP_ICON), nullptr);
  EXPECT_NE(LoadIconW(Self(), MAKEINTRESOURCEW(IDR_MAINFRAME)), nullptr);
  wchar_t text[64] = {};
  EXPECT_EQ(LoadStringW(Self(), IDS_ABOUTBOX, text, 64), 18);
  EXPECT_STREQ(text, L"&About Quelmire...");
}

TEST(Win32Resources, DialogTemplatesMatchTheTablesInTheirLanguage) {
  ASSERT_FALSE(Tables().dialogs.empty());
  for (const res::DialogTemplate& dialog : Tables().dialogs) {
    SCOPED_TRACE("dialog " + std::to_string(dialog.id));
    EXPECT_EQ(LanguagesOf(RT_DIALOG, dialog.id), std::vector<WORD>{dialog.language});
    const auto bytes = Resource(RT_DIALOG, dialog.id, dialog.language);
    ASSERT_FALSE(bytes.empty());
    Reader in(bytes);
    if (dialog.form == res::TemplateForm::Extended) {
      ExpectExtendedTemplate(in, dialog);
    } else {
      ExpectClassicTemplate(in, dialog);
    }
    EXPECT_LE(in.Position(), bytes.size());
    EXPECT_GE(in.Position() + 4, bytes.size()) << "bytes after the last control";
  }
}

TEST(Win32Resources, DialogFormsAreTheOnesThePlatformExpects) {
  // The calculator's template is extended, the About box's classic; both read back as such above,
  // and the first words tell them apart.
  const auto calculator = Resource(RT_DIALOG, IDD_QUELMIRE_DIALOG, res::kEnglishUnitedStates);
  const auto about = Resource(RT_DIALOG, IDD_ABOUTBOX, res::kEnglishUnitedStates);
  ASSERT_GE(calculator.size(), 4U);
  ASSERT_GE(about.size(), 4U);
  EXPECT_EQ(Reader(calculator).Dword(), 0xFFFF0001U);
  EXPECT_NE(Reader(about).Dword() >> 16, 0xFFFFU);
}

TEST(Win32Resources, StringsMatchTheTablesInTheirLanguage) {
  ASSERT_FALSE(Tables().strings.empty());
  for (const res::StringResource& string : Tables().strings) {
    SCOPED_TRACE("string " + std::to_string(string.id));
    // Strings are stored in blocks of 16, the block numbered id / 16 + 1.
    const int block = string.id / 16 + 1;
    EXPECT_EQ(LanguagesOf(RT_STRING, block), std::vector<WORD>{string.language});
    const auto bytes = Resource(RT_STRING, block, string.language);
    ASSERT_FALSE(bytes.empty());
    Reader in(bytes);
    std::wstring text;
    for (int i = 0; i <= string.id % 16; ++i) {
      const WORD length = in.Word();
      text.clear();
      for (WORD c = 0; c < length; ++c) text += static_cast<wchar_t>(in.Word());
    }
    EXPECT_EQ(text, Wide(string.text));

    wchar_t loaded[256] = {};
    const int length = LoadStringW(Self(), static_cast<UINT>(string.id), loaded, 256);
    EXPECT_EQ(std::wstring(loaded, static_cast<std::size_t>(std::max(length, 0))),
              Wide(string.text));
  }
}

#pragma pack(push, 2)
struct GroupIconEntry {  // GRPICONDIRENTRY
  BYTE width, height, colourCount, reserved;
  WORD planes, bitCount;
  DWORD bytesInRes;
  WORD id;
};
#pragma pack(pop)
static_assert(sizeof(GroupIconEntry) == 14);

TEST(Win32Resources, IconGroupAndImagesMatchTheXpmSources) {
  ASSERT_FALSE(Tables().icons.empty());
  for (const res::IconGroup& group : Tables().icons) {
    SCOPED_TRACE("icon " + std::to_string(group.id));
    EXPECT_EQ(LanguagesOf(RT_GROUP_ICON, group.id), std::vector<WORD>{group.language});
    const auto directory = Resource(RT_GROUP_ICON, group.id, group.language);
    ASSERT_FALSE(directory.empty());
    Reader in(directory);
    EXPECT_EQ(in.Word(), 0) << "reserved";
    EXPECT_EQ(in.Word(), 1) << "an icon";
    ASSERT_EQ(in.Word(), group.images.size());
    ASSERT_EQ(directory.size(), 6 + sizeof(GroupIconEntry) * group.images.size());

    for (std::size_t i = 0; i < group.images.size(); ++i) {
      const res::IconImage& source = group.images[i];
      SCOPED_TRACE(std::to_string(source.width) + " x " + std::to_string(source.height));
      GroupIconEntry entry{};
      std::memcpy(&entry, directory.data() + 6 + i * sizeof entry, sizeof entry);
      EXPECT_EQ(entry.width, source.width);
      EXPECT_EQ(entry.height, source.height);
      EXPECT_TRUE(entry.bitCount == source.bitsPerPixel ||
                  entry.colourCount == 1U << source.bitsPerPixel);
      EXPECT_EQ(LanguagesOf(RT_ICON, entry.id), std::vector<WORD>{group.language});

      const auto bitmap = Resource(RT_ICON, entry.id, group.language);
      ASSERT_EQ(bitmap.size(), entry.bytesInRes);
      Reader header(bitmap);
      ASSERT_EQ(header.Dword(), sizeof(BITMAPINFOHEADER));
      EXPECT_EQ(header.Dword(), static_cast<DWORD>(source.width));
      EXPECT_EQ(header.Dword(), static_cast<DWORD>(source.height * 2)) << "with the mask";
      EXPECT_EQ(header.Word(), 1) << "planes";
      ASSERT_EQ(header.Word(), source.bitsPerPixel);
      EXPECT_EQ(header.Dword(), static_cast<DWORD>(BI_RGB));

      // Every pixel: transparent ones masked and black, the others their XPM colour.
      const rcgen::IndexedImage xpm = rcgen::ReadXpm(source.xpm, 16);
      const std::size_t palette = sizeof(BITMAPINFOHEADER);
      const std::size_t colourRow = (static_cast<std::size_t>(source.width) * 4 + 31) / 32 * 4;
      const std::size_t maskRow = (static_cast<std::size_t>(source.width) + 31) / 32 * 4;
      const std::size_t colourBits = palette + 16 * 4;
      const std::size_t maskBits = colourBits + colourRow * static_cast<std::size_t>(source.height);
      ASSERT_EQ(bitmap.size(), maskBits + maskRow * static_cast<std::size_t>(source.height));
      int mismatches = 0;
      for (int y = 0; y < source.height; ++y) {
        const auto row = static_cast<std::size_t>(source.height - 1 - y);  // stored bottom-up
        for (int x = 0; x < source.width; ++x) {
          const auto ux = static_cast<std::size_t>(x);
          const std::uint8_t pair = bitmap[colourBits + row * colourRow + ux / 2];
          const std::size_t index = ux % 2 == 0 ? pair >> 4 : pair & 0x0FU;
          const bool masked = (bitmap[maskBits + row * maskRow + ux / 8] >> (7 - ux % 8) & 1) != 0;
          const std::uint8_t* quad = &bitmap[palette + index * 4];
          const rcgen::Rgb shown{quad[2], quad[1], quad[0]};
          const std::size_t at = static_cast<std::size_t>(y * source.width + x);
          const rcgen::Rgb expected =
              xpm.transparent[at] ? rcgen::Rgb{0, 0, 0} : xpm.palette[xpm.pixels[at]];
          if (masked != xpm.transparent[at] || !(shown == expected)) ++mismatches;
        }
      }
      EXPECT_EQ(mismatches, 0);
    }
  }
}

// One node of a version resource: wLength, wValueLength, wType, key, value, children.
struct VersionNode {
  std::wstring key;
  std::span<const std::uint8_t> value;
  std::vector<VersionNode> children;
};

VersionNode ReadVersionNode(std::span<const std::uint8_t> bytes) {
  Reader in(bytes);
  const WORD length = in.Word();
  const WORD valueLength = in.Word();
  const WORD type = in.Word();  // 1: text, counted in characters; 0: binary, in bytes
  if (length > bytes.size() || length < 6) throw std::out_of_range("bad version node length");
  VersionNode node;
  node.key = in.String();
  in.AlignDword();
  const std::size_t valueBytes = type == 1 ? valueLength * 2U : valueLength;
  node.value = bytes.subspan(std::min(in.Position(), std::size_t{length}),
                             std::min<std::size_t>(valueBytes, length - in.Position()));
  in.Seek(in.Position() + valueBytes);
  in.AlignDword();
  while (in.Position() < length) {
    const auto rest = bytes.subspan(in.Position(), length - in.Position());
    node.children.push_back(ReadVersionNode(rest));
    in.Seek(in.Position() + Reader(rest).Word());
    in.AlignDword();
  }
  return node;
}

std::wstring TextValue(std::span<const std::uint8_t> value) {
  std::wstring text;
  for (std::size_t i = 0; i + 1 < value.size(); i += 2) {
    const auto c = static_cast<wchar_t>(value[i] | value[i + 1] << 8);
    if (c == 0) break;
    text += c;
  }
  return text;
}

DWORD High(const std::uint16_t (&v)[4]) {
  return static_cast<DWORD>(v[0]) << 16 | v[1];
}
DWORD Low(const std::uint16_t (&v)[4]) {
  return static_cast<DWORD>(v[2]) << 16 | v[3];
}

TEST(Win32Resources, VersionBlockMatchesTheTables) {
  ASSERT_NE(Tables().version, nullptr);
  const res::VersionBlock& version = *Tables().version;
  EXPECT_EQ(LanguagesOf(RT_VERSION, 1), std::vector<WORD>{version.language});
  const auto bytes = Resource(RT_VERSION, 1, version.language);
  ASSERT_FALSE(bytes.empty());
  const VersionNode root = ReadVersionNode(bytes);
  EXPECT_EQ(root.key, L"VS_VERSION_INFO");

  ASSERT_EQ(root.value.size(), sizeof(VS_FIXEDFILEINFO));
  VS_FIXEDFILEINFO fixed{};
  std::memcpy(&fixed, root.value.data(), sizeof fixed);
  EXPECT_EQ(fixed.dwSignature, 0xFEEF04BDU);
  EXPECT_EQ(fixed.dwFileVersionMS, High(version.fileVersion));
  EXPECT_EQ(fixed.dwFileVersionLS, Low(version.fileVersion));
  EXPECT_EQ(fixed.dwProductVersionMS, High(version.productVersion));
  EXPECT_EQ(fixed.dwProductVersionLS, Low(version.productVersion));
  EXPECT_EQ(fixed.dwFileFlagsMask, version.flagsMask);
  EXPECT_EQ(fixed.dwFileFlags, version.flags);
  EXPECT_EQ(fixed.dwFileOS, ValueOf<res::FileOs>(kFileOsValues, version.fileOs));
  EXPECT_EQ(fixed.dwFileType, ValueOf<res::FileType>(kFileTypeValues, version.fileType));
  EXPECT_EQ(fixed.dwFileSubtype, version.fileSubtype);
  EXPECT_EQ(fixed.dwFileDateMS, static_cast<DWORD>(version.fileDate >> 32));
  EXPECT_EQ(fixed.dwFileDateLS, static_cast<DWORD>(version.fileDate & 0xFFFFFFFFU));

  ASSERT_EQ(root.children.size(), 2U);
  const VersionNode& stringInfo = root.children[0];
  EXPECT_EQ(stringInfo.key, L"StringFileInfo");
  ASSERT_EQ(stringInfo.children.size(), 1U);
  wchar_t table[9];
  swprintf(table, 9, L"%04X%04X", version.language, version.codePage);
  EXPECT_EQ(stringInfo.children[0].key, table);
  const auto& strings = stringInfo.children[0].children;
  ASSERT_EQ(strings.size(), version.strings.size());
  for (std::size_t i = 0; i < strings.size(); ++i) {
    EXPECT_EQ(strings[i].key, Wide(version.strings[i].key));
    EXPECT_EQ(TextValue(strings[i].value), Wide(version.strings[i].value)) << strings[i].key.size();
  }

  const VersionNode& varInfo = root.children[1];
  EXPECT_EQ(varInfo.key, L"VarFileInfo");
  ASSERT_EQ(varInfo.children.size(), 1U);
  EXPECT_EQ(varInfo.children[0].key, L"Translation");
  ASSERT_EQ(varInfo.children[0].value.size(), 4U);
  Reader translation(varInfo.children[0].value);
  EXPECT_EQ(translation.Word(), version.language);
  EXPECT_EQ(translation.Word(), version.codePage);
}

TEST(Win32Resources, VersionBlockReadsThroughTheVersionLibrary) {
  const res::VersionBlock& version = *Tables().version;
  wchar_t path[MAX_PATH];
  ASSERT_NE(GetModuleFileNameW(nullptr, path, MAX_PATH), 0U);
  const DWORD size = GetFileVersionInfoSizeW(path, nullptr);
  ASSERT_NE(size, 0U);
  std::vector<std::uint8_t> data(size);
  ASSERT_TRUE(GetFileVersionInfoW(path, 0, size, data.data()));

  void* value = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(data.data(), L"\\", &value, &length));
  ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
  EXPECT_EQ(fixed->dwFileVersionMS, High(version.fileVersion));
  EXPECT_EQ(fixed->dwFileVersionLS, Low(version.fileVersion));

  ASSERT_TRUE(VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", &value, &length));
  ASSERT_EQ(length, 4U);
  EXPECT_EQ(static_cast<const WORD*>(value)[0], version.language);
  EXPECT_EQ(static_cast<const WORD*>(value)[1], version.codePage);

  wchar_t table[9];
  swprintf(table, 9, L"%04X%04X", version.language, version.codePage);
  for (const res::VersionString& string : version.strings) {
    if (string.value.empty()) continue;  // an empty value has no text to query
    const std::wstring key = L"\\StringFileInfo\\" + std::wstring(table) + L"\\" + Wide(string.key);
    ASSERT_TRUE(VerQueryValueW(data.data(), key.c_str(), &value, &length)) << string.key;
    EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(value)), Wide(string.value));
  }
}

}  // namespace
