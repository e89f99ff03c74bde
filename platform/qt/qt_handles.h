// The Qt objects behind the class library's handles, for code that works on the Qt backend's
// windows directly (its tests).
#pragma once

#include <QMenu>
#include <QWidget>

#include "dialog_window.h"
#include "types.h"

inline QWidget* WidgetOf(HWND window) {
  return reinterpret_cast<QWidget*>(window);
}
inline HWND HandleOf(QWidget* widget) {
  return reinterpret_cast<HWND>(widget);
}
inline QMenu* QMenuOf(HMENU menu) {
  return menu != nullptr ? &menu->menu : nullptr;
}
