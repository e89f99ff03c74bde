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
// A control of the dialog took the keyboard focus, by a click or by the window system (lParam: the
// control). The dialog manager then shows which button Enter presses.
inline constexpr unsigned kSetFocus = 0x0007;
inline constexpr unsigned kPaint = 0x000F;
inline constexpr unsigned kClose = 0x0010;
inline constexpr unsigned kIconEraseBackground = 0x0027;
inline constexpr unsigned kQueryDragIcon = 0x0037;
inline constexpr unsigned kHelp = 0x0053;  // F1
inline constexpr unsigned kSetIcon = 0x0080;
inline constexpr unsigned kCommand = 0x0111;
inline constexpr unsigned kSysCommand = 0x0112;
// A key pressed in a dialog, before its focused control sees it (wParam: the key, lParam: the
// modifiers held). The result is nonzero when the dialog manager took the key; the control sees
// only a key it left.
inline constexpr unsigned kKeyDown = 0x0100;
// A character about to be typed into the dialog's focused control (wParam: its code point, a
// whole one, not a UTF-16 half). The result is nonzero when it may go in; a refused one is not
// typed.
inline constexpr unsigned kChar = 0x0102;
}  // namespace message

// The keys of message::kKeyDown that a dialog manager acts on, by their virtual-key numbers;
// letters and digits are their upper-case ASCII codes.
namespace key {
inline constexpr unsigned kBackspace = 0x08;
inline constexpr unsigned kTab = 0x09;
inline constexpr unsigned kEnter = 0x0D;
inline constexpr unsigned kEscape = 0x1B;
inline constexpr unsigned kSpace = 0x20;
inline constexpr unsigned kMenu = 0x5D;  // the keyboard's context-menu key
inline constexpr unsigned kF1 = 0x70;
inline constexpr unsigned kF4 = 0x73;
inline constexpr unsigned kF10 = 0x79;
}  // namespace key
// The modifiers of message::kKeyDown, in its lParam.
inline constexpr std::intptr_t kShiftHeld = 1;
inline constexpr std::intptr_t kControlHeld = 2;
inline constexpr std::intptr_t kAltHeld = 4;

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
// The size of a window's big icon, in pixels, where the window system has no measure of its own.
inline constexpr int kIconSize = 32;

// A command's first parameter: the control identifier in the low word, the notification code in the
// high word.
constexpr std::uintptr_t CommandParameter(unsigned id, unsigned code) {
  return static_cast<std::uintptr_t>((id & 0xFFFFU) | ((code & 0xFFFFU) << 16));
}

}  // namespace seam
