// The real Win32 handles behind the class library's handles. In the Win32 backend a WindowObject*
// is the HWND itself, an IconObject* the HICON, a PaintObject* the HDC and a MenuObject* the HMENU,
// so that handles pass unchanged through messages to the system's own processing. For the backend
// and for code that drives its windows directly (tests); includes windows.h, so it must not meet
// the class library's types.h in one translation unit.
#pragma once

#include "platform/backends/win32/windows_api.h"
#include "platform/seam/seam.h"

namespace win32 {

inline HWND NativeOf(WindowObject* window) {
  return reinterpret_cast<HWND>(window);
}
inline WindowObject* HandleOf(HWND window) {
  return reinterpret_cast<WindowObject*>(window);
}
inline HICON NativeOf(const IconObject* icon) {
  return reinterpret_cast<HICON>(const_cast<IconObject*>(icon));
}
inline const IconObject* HandleOf(HICON icon) {
  return reinterpret_cast<const IconObject*>(icon);
}
inline HDC NativeOf(PaintObject* paint) {
  return reinterpret_cast<HDC>(paint);
}
inline PaintObject* HandleOf(HDC paint) {
  return reinterpret_cast<PaintObject*>(paint);
}
inline HMENU NativeOf(MenuObject* menu) {
  return reinterpret_cast<HMENU>(menu);
}
inline MenuObject* HandleOf(HMENU menu) {
  return reinterpret_cast<MenuObject*>(menu);
}

}  // namespace win32
