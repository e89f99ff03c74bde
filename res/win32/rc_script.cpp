// The resource script writer. Each Win32 encoding (style names, window classes, language names,
// version-block kinds) is one table here; the resources themselves come from the res:: tables.
#include "rc_script.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <ostream>
#include <span>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace rcgen {
namespace {

using res::ControlKind;

struct StyleName {
  std::uint32_t bit;
  std::string_view name;
  bool replacesBase = false;  // the style is an alternative to the kind's base style, not a flag
};

// Styles of a dialog window.
constexpr StyleName kDialogStyles[] = {
    {res::kPopup, "WS_POPUP"},
    {res::kVisible, "WS_VISIBLE"},
    {res::kCaption, "WS_CAPTION"},
    {res::kSystemMenu, "WS_SYSMENU"},
    {res::kModalFrame, "DS_MODALFRAME"},
    {res::kSetFont, "DS_SETFONT"},
    {res::kBorder, "WS_BORDER"},
    {res::kMinimizeBox, "WS_MINIMIZEBOX"},
    {res::kMaximizeBox, "WS_MAXIMIZEBOX"},
};

constexpr StyleName kDialogExStyles[] = {
    {res::kAppWindow, "WS_EX_APPWINDOW"},
};

// Styles any control may carry.
constexpr StyleName kControlStyles[] = {
    {res::kTabStop, "WS_TABSTOP"},
    {res::kGroup, "WS_GROUP"},
    {res::kBorder, "WS_BORDER"},
};

constexpr StyleName kEditStyles[] = {
    {res::kNumber, "ES_NUMBER"},
    {res::kReadOnly, "ES_READONLY"},
    {res::kAutoHScroll, "ES_AUTOHSCROLL"},
    {res::kCentered, "ES_CENTER", true},
};

constexpr StyleName kStaticTextStyles[] = {
    {res::kNoPrefix, "SS_NOPREFIX"},
    {res::kCentered, "SS_CENTER", true},
};

constexpr StyleName kStaticImageStyles[] = {
    {res::kNoPrefix, "SS_NOPREFIX"},
};

struct KindEncoding {
  ControlKind kind;
  std::string_view windowClass;
  std::string_view baseStyle;
  std::span<const StyleName> classStyles;
};

constexpr KindEncoding kKinds[] = {
    {ControlKind::PushButton, "Button", "BS_PUSHBUTTON", {}},
    {ControlKind::DefaultPushButton, "Button", "BS_DEFPUSHBUTTON", {}},
    {ControlKind::GroupBox, "Button", "BS_GROUPBOX", {}},
    {ControlKind::Edit, "Edit", "ES_LEFT", kEditStyles},
    {ControlKind::StaticText, "Static", "SS_LEFT", kStaticTextStyles},
    {ControlKind::StaticIcon, "Static", "SS_ICON", kStaticImageStyles},
    {ControlKind::BlackRectangle, "Static", "SS_BLACKRECT", {}},
};

// Every control of a dialog is a visible child of it.
constexpr std::string_view kControlBaseStyle = "WS_CHILD | WS_VISIBLE";

struct LanguageName {
  std::uint16_t id;
  std::string_view name;
};

constexpr LanguageName kLanguages[] = {
    {res::kEnglishUnitedStates, "LANG_ENGLISH, SUBLANG_ENGLISH_US"},
    {res::kFrenchFrance, "LANG_FRENCH, SUBLANG_FRENCH"},
};

struct FileOsName {
  res::FileOs os;
  std::string_view name;
};

constexpr FileOsName kFileOs[] = {{res::FileOs::Windows32, "VOS__WINDOWS32"}};

struct FileTypeName {
  res::FileType type;
  std::string_view name;
};

constexpr FileTypeName kFileTypes[] = {{res::FileType::Application, "VFT_APP"}};

struct CharsetName {
  res::FontCharset charset;
  std::string_view name;
};

// By value: <windows.h> leaves the character sets out when a resource compiler reads it.
constexpr CharsetName kCharsets[] = {{res::FontCharset::Default, "1"}};  // DEFAULT_CHARSET

[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error("resource script: " + what);
}

// The row of one of the tables above whose `key` is `value`, or none: the one lookup over them.
template <typename Row, std::size_t N, typename Key>
const Row* RowOf(const Row (&table)[N], Key Row::*key, const std::type_identity_t<Key>& value) {
  const auto found = std::find_if(std::begin(table), std::end(table),
                                  [&](const Row& row) { return row.*key == value; });
  return found != std::end(table) ? &*found : nullptr;
}

// The same for a value every table row must cover: a missing row fails with `missing`.
template <typename Row, std::size_t N, typename Key>
const Row& RequiredRowOf(const Row (&table)[N], Key Row::*key,
                         const std::type_identity_t<Key>& value, const char* missing) {
  const Row* row = RowOf(table, key, value);
  if (row == nullptr) Fail(missing);
  return *row;
}

const KindEncoding& EncodingOf(ControlKind kind) {
  return RequiredRowOf(kKinds, &KindEncoding::kind, kind, "a control kind without a window class");
}

// Names every set bit of `bits` from the tables, in table order; `base` starts the expression
// unless a set style replaces it. Bits no table names are refused.
std::string StyleExpression(std::uint32_t bits, std::string_view base,
                            std::initializer_list<std::span<const StyleName>> tables,
                            const std::string& owner) {
  std::vector<std::string_view> names;
  std::uint32_t named = 0;
  bool baseReplaced = false;
  for (const auto& table : tables) {
    for (const StyleName& style : table) {
      if ((bits & style.bit) == 0 || (named & style.bit) != 0) continue;
      names.push_back(style.name);
      named |= style.bit;
      baseReplaced = baseReplaced || style.replacesBase;
    }
  }
  if (named != bits) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%X", bits & ~named);
    Fail("style bits " + std::string(hex) + " have no meaning for " + owner);
  }
  std::string expression = baseReplaced ? "" : std::string(base);
  for (const std::string_view name : names) {
    if (!expression.empty()) expression += " | ";
    expression += name;
  }
  return expression.empty() ? "0" : expression;
}

std::string Language(std::uint16_t id) {
  if (const LanguageName* named = RowOf(kLanguages, &LanguageName::id, id)) {
    return "LANGUAGE " + std::string(named->name) + "\n";
  }
  // A language without a name here: its primary and sub-language numbers.
  char numbers[48];
  std::snprintf(numbers, sizeof numbers, "LANGUAGE 0x%02X, 0x%02X\n", id & 0x3FFU, id >> 10U);
  return numbers;
}

std::string Rectangle(const res::Rect& r) {
  return std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.cx) + ", " +
         std::to_string(r.cy);
}

void WriteDialog(std::ostream& out, const res::DialogTemplate& dialog) {
  const bool extended = dialog.form == res::TemplateForm::Extended;
  const std::string owner = "dialog " + std::to_string(dialog.id);
  out << Language(dialog.language);
  out << dialog.id << (extended ? " DIALOGEX " : " DIALOG ") << Rectangle(dialog.rect) << "\n";
  out << "STYLE " << StyleExpression(dialog.style, "", {kDialogStyles}, owner) << "\n";
  if (dialog.exStyle != 0) {
    out << "EXSTYLE " << StyleExpression(dialog.exStyle, "", {kDialogExStyles}, owner) << "\n";
  }
  out << "CAPTION " << RcString(dialog.caption) << "\n";
  const res::FontSpec& font = dialog.font;
  if ((dialog.style & res::kSetFont) != 0) {
    out << "FONT " << font.pointSize << ", " << RcString(font.face);
    if (extended) {
      out << ", " << font.weight << ", " << (font.italic ? 1 : 0) << ", "
          << RequiredRowOf(kCharsets, &CharsetName::charset, font.charset,
                           "a font character set without a name")
                 .name;
    } else if (font.weight != 0 || font.italic || font.charset != res::FontCharset::Default) {
      Fail(owner + ": a classic template has no room for a font's weight, slant or character set");
    }
    out << "\n";
  }
  out << "BEGIN\n";
  for (const res::ControlTemplate& control : dialog.controls) {
    const KindEncoding& kind = EncodingOf(control.kind);
    const std::string text = control.kind == ControlKind::StaticIcon
                                 ? std::to_string(control.resourceId)  // the icon, by number
                                 : RcString(control.text);
    out << "    CONTROL " << text << ", " << control.id << ", " << RcString(kind.windowClass)
        << ", " << ControlStyle(control) << ", " << Rectangle(control.rect) << "\n";
  }
  out << "END\n\n";
}

void WriteStrings(std::ostream& out, std::span<const res::StringResource> strings) {
  std::vector<std::uint16_t> languages;
  for (const auto& s : strings) {
    if (std::find(languages.begin(), languages.end(), s.language) == languages.end()) {
      languages.push_back(s.language);
    }
  }
  for (const std::uint16_t language : languages) {
    out << Language(language) << "STRINGTABLE\nBEGIN\n";
    for (const auto& s : strings) {
      if (s.language == language) out << "    " << s.id << ", " << RcString(s.text) << "\n";
    }
    out << "END\n\n";
  }
}

std::string VersionNumbers(const std::uint16_t (&numbers)[4]) {
  return std::to_string(numbers[0]) + ", " + std::to_string(numbers[1]) + ", " +
         std::to_string(numbers[2]) + ", " + std::to_string(numbers[3]);
}

void WriteVersion(std::ostream& out, const res::VersionBlock& version) {
  // The script has no statement for the file date: the compiler always writes 0.
  if (version.fileDate != 0) Fail("the version block's file date must be 0");
  char hex[32];
  out << Language(version.language);
  out << "VS_VERSION_INFO VERSIONINFO\n";
  out << "FILEVERSION " << VersionNumbers(version.fileVersion) << "\n";
  out << "PRODUCTVERSION " << VersionNumbers(version.productVersion) << "\n";
  std::snprintf(hex, sizeof hex, "0x%XL", version.flagsMask);
  out << "FILEFLAGSMASK " << hex << "\n";
  std::snprintf(hex, sizeof hex, "0x%XL", version.flags);
  out << "FILEFLAGS " << hex << "\n";
  out << "FILEOS "
      << RequiredRowOf(kFileOs, &FileOsName::os, version.fileOs,
                       "an operating system without a name")
             .name
      << "\n";
  out << "FILETYPE "
      << RequiredRowOf(kFileTypes, &FileTypeName::type, version.fileType,
                       "a file type without a name")
             .name
      << "\n";
  std::snprintf(hex, sizeof hex, "0x%XL", version.fileSubtype);
  out << "FILESUBTYPE " << hex << "\n";
  std::snprintf(hex, sizeof hex, "%04X%04X", version.language, version.codePage);
  out << "BEGIN\n    BLOCK \"StringFileInfo\"\n    BEGIN\n        BLOCK \"" << hex << "\"\n";
  out << "        BEGIN\n";
  for (const res::VersionString& s : version.strings) {
    out << "            VALUE " << RcString(s.key) << ", " << RcString(s.value) << "\n";
  }
  out << "        END\n    END\n    BLOCK \"VarFileInfo\"\n    BEGIN\n";
  std::snprintf(hex, sizeof hex, "0x%04X, %u", version.language, version.codePage);
  out << "        VALUE \"Translation\", " << hex << "\n    END\nEND\n";
}

}  // namespace

std::string RcString(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"') {
      quoted += "\"\"";
    } else if (c == '\\') {
      quoted += "\\\\";
    } else if (c == '\n') {
      quoted += "\\n";
    } else if (c == '\t') {
      quoted += "\\t";
    } else if (byte < 0x20 || byte >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02X", byte);
      Fail("character " + std::string(hex) + " in \"" + std::string(text) +
           "\": only printable ASCII, line feed and tab are written");
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

std::string ControlStyle(const res::ControlTemplate& control) {
  const KindEncoding& kind = EncodingOf(control.kind);
  return std::string(kControlBaseStyle) + " | " +
         StyleExpression(
             control.style, kind.baseStyle, {kind.classStyles, kControlStyles},
             "control " + std::to_string(control.id) + " (" + std::string(kind.windowClass) + ")");
}

void WriteResourceScript(std::ostream& out, const res::ResourceModule& module,
                         std::string_view iconFile) {
  out << "// The program's resources, made from the res:: tables by quelmire_make_resources.\n"
         "// Do not edit: edit res/resources.cpp and rebuild.\n"
         "#include <windows.h>\n\n";
  for (const res::DialogTemplate& dialog : module.dialogs) WriteDialog(out, dialog);
  WriteStrings(out, module.strings);
  if (module.icons.size() != 1) {
    Fail("one icon file is written, so the module must have exactly one icon group");
  }
  const res::IconGroup& icon = module.icons.front();
  out << Language(icon.language) << icon.id << " ICON " << RcString(iconFile) << "\n\n";
  if (module.version != nullptr) WriteVersion(out, *module.version);
}

}  // namespace rcgen
