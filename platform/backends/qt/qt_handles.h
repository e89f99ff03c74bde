// The Qt objects behind the class library's handles, for code that works on the Qt backend's
// windows directly (its tests).
#pragma once

#include <QMenu>
#include <QWidget>

#include "platform/backends/qt/dialog_controls.h"
#include "platform/backends/qt/dialog_window.h"

inline QWidget* WidgetOf(WindowObject* window) {
  return reinterpret_cast<QWidget*>(window);
}
inline WindowObject* HandleOf(QWidget* widget) {
  return reinterpret_cast<WindowObject*>(widget);
}
inline QMenu* QMenuOf(MenuObject* menu) {
  return menu != nullptr ? &menu->menu : nullptr;
}
