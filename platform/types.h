// The basic types, handles, messages and constants of the class library that the dialogs and the
// application are written against. Handles point at the backend's objects, which only the backend
// looks into; values are those of Win32, whose messages the backends deliver.
#pragma once

#include <cstdint>

#include "core/control_ids.h"
#include "platform/seam/vocabulary.h"
#include "res/resource_format.h"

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

// Messages.
inline constexpr UINT WM_PAINT = seam::message::kPaint;
inline constexpr UINT WM_CLOSE = seam::message::kClose;
inline constexpr UINT WM_QUERYDRAGICON = seam::message::kQueryDragIcon;
inline constexpr UINT WM_ICONERASEBKGND = seam::message::kIconEraseBackground;
inline constexpr UINT WM_HELP = seam::message::kHelp;
inline constexpr UINT WM_SETICON = seam::message::kSetIcon;
inline constexpr UINT WM_COMMAND = seam::message::kCommand;
inline constexpr UINT WM_SYSCOMMAND = seam::message::kSysCommand;

// Notification codes of WM_COMMAND.
inline constexpr UINT BN_CLICKED = seam::kButtonClicked;

// System commands; the low four bits of one are the system's own, outside the mask.
inline constexpr UINT SC_CLOSE = seam::kSystemClose;
inline constexpr UINT SC_COMMAND_MASK = seam::kSystemCommandMask;

// Commands.
inline constexpr UINT ID_HELP = seam::kHelpCommand;

// WM_SETICON's sizes.
inline constexpr WPARAM ICON_SMALL = seam::kIconSmall;
inline constexpr WPARAM ICON_BIG = seam::kIconBig;

// System metrics.
inline constexpr int SM_CXICON = seam::kMetricIconWidth;
inline constexpr int SM_CYICON = seam::kMetricIconHeight;

// Menu item flags.
inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_SEPARATOR = 0x0800;

// Resource types for AfxFindResourceHandle.
enum class ResourceType { GroupIcon };
inline constexpr ResourceType RT_GROUP_ICON = ResourceType::GroupIcon;
