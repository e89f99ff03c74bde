// The program's resources as data: the two dialog templates, the string table, the icon and the
// version block.
#include <array>

#include "res/resource.h"
#include "res/resource_format.h"
#include "res/version.h"

namespace res {
namespace {

#include "icon/quelmire-16.xpm"
#include "icon/quelmire-32.xpm"
#include "res/quelmire_svg.h"

constexpr std::uint32_t kButton = kTabStop;
constexpr std::string_view kAboutText =
    QUELMIRE_NAME "\nVersion " QUELMIRE_SHORT_VERSION "\n\nA Little Application by Tarrowby";
constexpr std::uint32_t kLabel = kGroup;
constexpr std::uint32_t kNumberEdit = kNumber | kTabStop | kBorder | kAutoHScroll;

// The calculator. Template order is creation order and tab order.
// clang-format off
constexpr std::array<ControlTemplate, 24> kQuelmireControls{{
    // id                     kind                           text                    x,   y,  cx, cy   style                    icon  accessible name
    {IDOK,                    ControlKind::DefaultPushButton, "OK",                  {311,  7, 50, 14}, kButton},
    {IDCANCEL,                ControlKind::PushButton,        "Cancel",              {311, 24, 50, 14}, kButton},
    {IDC_STATIC,              ControlKind::StaticText,        "Param : ",            { 23, 23, 27,  8}, kLabel},
    {IDC_STATIC,              ControlKind::StaticText,        "Min. Value : ",       { 23, 43, 40,  8}, kLabel},
    {IDC_STATIC,              ControlKind::StaticText,        "Max. Value :",        { 23, 63, 40,  8}, kLabel},
    {IDC_STATIC,              ControlKind::StaticText,        "Damages :",           {128, 23, 35,  8}, kLabel},
    {IDC_STATIC,              ControlKind::StaticText,        "Duration :",          {128, 43, 32,  8}, kLabel},
    {IDC_STATIC,              ControlKind::StaticText,        "Damages per second :", {128, 63, 72, 8}, kLabel},
    {IDC_PARAM,               ControlKind::Edit,              "",                    { 73, 21, 35, 12}, kNumberEdit,             0, "Param"},
    {IDC_MIN_VALUE,           ControlKind::Edit,              "",                    { 73, 41, 35, 12}, kNumberEdit,             0, "Min. Value"},
    {IDC_MAX_VALUE,           ControlKind::Edit,              "",                    { 73, 61, 35, 12}, kNumberEdit,             0, "Max. Value"},
    {IDC_DURATION,            ControlKind::Edit,              "",                    {169, 41, 35, 12}, kNumberEdit,             0, "Duration"},
    {IDC_DPS_MIN,             ControlKind::Edit,              "",                    {207, 60, 36, 14}, kNumberEdit,             0, "Damages per second, lower bound"},
    {IDC_STATIC,              ControlKind::StaticText,        "to",                  {245, 63,  8,  8}, kLabel | kCentered},
    {IDC_DPS_MAX,             ControlKind::Edit,              "",                    {255, 60, 36, 14}, kNumberEdit,             0, "Damages per second, upper bound"},
    {IDC_STATIC,              ControlKind::StaticText,        "seconds",             {210, 43, 28,  8}, kLabel},
    {IDC_DAMAGE_MIN,          ControlKind::Edit,              "",                    {167, 21, 35, 12}, kNumberEdit | kReadOnly, 0, "Damages, lower bound"},
    {IDC_DAMAGE_MAX,          ControlKind::Edit,              "",                    {219, 21, 35, 12}, kNumberEdit | kReadOnly, 0, "Damages, upper bound"},
    {IDC_STATIC,              ControlKind::StaticText,        "to",                  {207, 23,  8,  8}, kLabel},
    {IDC_EVALUATE_DAMAGES,    ControlKind::PushButton,        "Evaluate Damages",    { 23, 83, 85, 15}, kButton},
    {IDC_EVALUATE_PARAMETERS, ControlKind::PushButton,        "Evaluate Parameters", {128, 83, 85, 15}, kButton},
    {IDC_STATIC,              ControlKind::GroupBox,          "Parameters : ",       {  7,  7, 112, 95}, 0},
    {IDC_STATIC,              ControlKind::GroupBox,          "Effective Damages : ", {120, 7, 183, 95}, 0},
    {IDC_HELP_BUTTON,         ControlKind::PushButton,        "&Help",               {311, 41, 50, 14}, kButton},
}};

// The About box.
constexpr std::array<ControlTemplate, 4> kAboutControls{{
    // id         kind                            text                                                       x,  y,  cx,  cy   style                          icon
    {IDC_STATIC, ControlKind::StaticIcon,        "",                                                        {34, 15,  21, 20}, 0,                             IDR_MAINFRAME},
    {IDC_STATIC, ControlKind::StaticText,        kAboutText, {86,  6, 118, 38}, kCentered | kNoPrefix | kGroup},
    {IDOK,       ControlKind::DefaultPushButton, "OK",                                                      {100, 55, 50, 14}, kGroup | kTabStop},
    {IDC_STATIC, ControlKind::BlackRectangle,    "",                                                        {17, 46, 207,  1}, 0},
}};
// clang-format on

constexpr std::uint32_t kDialogFrame = kPopup | kCaption | kSystemMenu | kModalFrame | kSetFont;

constexpr std::array<DialogTemplate, 2> kDialogs{{
    {IDD_ABOUTBOX,
     kEnglishUnitedStates,
     "About Quelmire",
     {0, 0, 242, 76},
     {"MS Sans Serif", 8},
     kDialogFrame,
     0,
     kAboutControls},
    {IDD_QUELMIRE_DIALOG,
     kEnglishUnitedStates,
     "Quelmire",
     {0, 0, 368, 103},
     {"MS Sans Serif", 8},
     kDialogFrame | kVisible,
     kAppWindow,
     kQuelmireControls,
     TemplateForm::Extended},
}};

constexpr std::array<StringResource, 1> kStrings{{
    {IDS_ABOUTBOX, kEnglishUnitedStates, "&About Quelmire..."},
}};

constexpr std::array<IconImage, 2> kMainIconImages{{
    {32, 32, 4, quelmire_32_xpm},
    {16, 16, 4, quelmire_16_xpm},
}};

constexpr std::array<IconGroup, 1> kIcons{{
    {IDR_MAINFRAME, kFrenchFrance, kMainIconImages, kQuelmireIconSvg},
}};

constexpr std::array<VersionString, 9> kVersionStrings{{
    {"CompanyName", ""},
    {"FileDescription", "Quelmire MFC Application"},
    {"FileVersion", QUELMIRE_VERSION_TEXT},
    {"InternalName", QUELMIRE_NAME},
    {"LegalCopyright", "Copyright (C) 2026 the Quelmire developers"},
    {"LegalTrademarks", ""},
    {"OriginalFilename", "Quelmire.EXE"},
    {"ProductName", "Quelmire Application"},
    {"ProductVersion", QUELMIRE_VERSION_TEXT},
}};

constexpr VersionBlock kVersion{{QUELMIRE_VERSION_NUMBERS},
                                {QUELMIRE_VERSION_NUMBERS},
                                0x3F,
                                0,
                                FileOs::Windows32,
                                FileType::Application,
                                0,
                                0,
                                kEnglishUnitedStates,
                                0x04B0,
                                kVersionStrings};

// The resources the program names must be there: a build without one fails here.
template <typename Table>
constexpr bool Has(const Table& table, int id) {
  for (const auto& row : table) {
    if (row.id == id) {
      return true;
    }
  }
  return false;
}
static_assert(Has(kDialogs, IDD_QUELMIRE_DIALOG) && Has(kDialogs, IDD_ABOUTBOX));
static_assert(Has(kStrings, IDS_ABOUTBOX));
static_assert(Has(kIcons, IDR_MAINFRAME));

}  // namespace

const ResourceModule& ProgramResources() {
  static const ResourceModule module{kDialogs, kStrings, kIcons, &kVersion};
  return module;
}

}  // namespace res
