// The words the seam speaks: the backends' objects that handles point at, and the window messages,
// commands and measures that cross it. The numbers are Win32's, so that the Win32 backend passes
// messages through unchanged (it checks them against windows.h) and every other backend produces
// the same. The names live in their own namespace and spell none of Win32's macros, so that this
// header meets windows.h or any toolkit in one file.
#pragma once

#include <cstdint>

// The backend's own objects. Handles of the class library (HWND, HICON, HDC, HMENU) point at these;
// what they are is the backend's business.
struct WindowObject;  // a dialog window or one of its controls
struct IconObject;    // an icon group, loaded once and shared
struct PaintObject;   // a device context while a window paints
struct MenuObject;    // a window's system menu

namespace seam {

// Window messages.
namespace message {
inline constexpr unsigned kPaint = 0x000F;
inline constexpr unsigned kClose = 0x0010;
inline constexpr unsigned kIconEraseBackground = 0x0027;
inline constexpr unsigned kQueryDragIcon = 0x0037;
inline constexpr unsigned kHelp = 0x0053;  // F1
inline constexpr unsigned kSetIcon = 0x0080;
inline constexpr unsigned kCommand = 0x0111;
inline constexpr unsigned kSysCommand = 0x0112;
}  // namespace message

// The notification code of a button's click, in a command's high word.
inline constexpr unsigned kButtonClicked = 0;
// The system command that closes a window; the low four bits of a system command are the system's.
inline constexpr unsigned kSystemClose = 0xF060;
inline constexpr unsigned kSystemCommandMask = 0xFFF0;
// The standard help command, which F1 turns into.
inline constexpr unsigned kHelpCommand = 0xE146;

// The sizes of a window's icon, as the first parameter of message::kSetIcon.
inline constexpr std::uintptr_t kIconSmall = 0;
inline constexpr std::uintptr_t kIconBig = 1;

// System measures, by their index.
inline constexpr int kMetricIconWidth = 11;
inline constexpr int kMetricIconHeight = 12;

// A command's first parameter: the control identifier in the low word, the notification code in the
// high word.
constexpr std::uintptr_t CommandParameter(unsigned id, unsigned code) {
  return static_cast<std::uintptr_t>((id & 0xFFFFU) | ((code & 0xFFFFU) << 16));
}

}  // namespace seam
