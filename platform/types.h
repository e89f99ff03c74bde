// The basic types, handles, messages and constants of the class library that the dialogs and the
// application are written against. Handles point at the backend's objects, which only the backend
// looks into; values are those of Win32, whose messages the backends deliver.
#pragma once

#include <cstdint>

struct WindowObject;
struct IconObject;
struct PaintObject;
struct MenuObject;
namespace res {
struct ResourceModule;
}

using BOOL = int;
inline constexpr BOOL FALSE = 0;
inline constexpr BOOL TRUE = 1;

using UINT = unsigned int;
using DWORD = std::uint32_t;
using WORD = std::uint16_t;
using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

using HWND = WindowObject*;
using HICON = const IconObject*;  // loaded from the resources; shared and never released
using HCURSOR = HICON;
using HDC = PaintObject*;
using HMENU = MenuObject*;
using HINSTANCE = const res::ResourceModule*;

constexpr WORD LOWORD(WPARAM value) {
  return static_cast<WORD>(value & 0xFFFF);
}
constexpr WORD HIWORD(WPARAM value) {
  return static_cast<WORD>((value >> 16) & 0xFFFF);
}
constexpr WPARAM MAKEWPARAM(unsigned low, unsigned high) {
  return static_cast<WPARAM>((low & 0xFFFF) | ((high & 0xFFFF) << 16));
}

// Messages.
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUERYDRAGICON = 0x0037;
inline constexpr UINT WM_ICONERASEBKGND = 0x0027;
inline constexpr UINT WM_HELP = 0x0053;
inline constexpr UINT WM_SETICON = 0x0080;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;

// Notification codes of WM_COMMAND.
inline constexpr UINT BN_CLICKED = 0;

// System commands.
inline constexpr UINT SC_CLOSE = 0xF060;

// Commands.
inline constexpr UINT ID_HELP = 0xE146;

// Results of a dialog, and the identifiers of its OK and Cancel buttons.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

// WM_SETICON's sizes.
inline constexpr WPARAM ICON_SMALL = 0;
inline constexpr WPARAM ICON_BIG = 1;

// System metrics.
inline constexpr int SM_CXICON = 11;
inline constexpr int SM_CYICON = 12;

// Menu item flags.
inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_SEPARATOR = 0x0800;

// Resource types for AfxFindResourceHandle.
enum class ResourceType { GroupIcon, Dialog, String };
inline constexpr ResourceType RT_GROUP_ICON = ResourceType::GroupIcon;
