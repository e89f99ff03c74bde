// The class library's calls to the backend: each the hook of the backend's table, or where the
// backend leaves it empty, what a window system without it amounts to.
#include "platform/seam/seam.h"

namespace seam {

namespace {
const Backend& Hooks() {
  return kBackend;
}
}  // namespace

bool Start(int argc, char** argv) {
  return Hooks().start == nullptr || Hooks().start(argc, argv);
}

void Stop() {
  if (Hooks().stop != nullptr) {
    Hooks().stop();
  }
}

DefaultProcedure NativeDialogManager() {
  return Hooks().nativeDialogManager;
}

WindowObject* CreateDialogWindow(const res::ResourceModule& module,
                                 const res::DialogTemplate& dialog, WindowObject* owner,
                                 MessageSink& sink) {
  return Hooks().createDialogWindow(module, dialog, owner, sink);
}

void DestroyDialogWindow(WindowObject* window) {
  Hooks().destroyDialogWindow(window);
}

void ShowDialogWindow(WindowObject* window) {
  Hooks().showDialogWindow(window);
}

void RunModalLoop(WindowObject* window) {
  Hooks().runModalLoop(window);
}

void EndModalLoop(WindowObject* window) {
  Hooks().endModalLoop(window);
}

void ActivateWindow(WindowObject* window) {
  if (Hooks().activateWindow != nullptr) {
    Hooks().activateWindow(window);
  }
}

WindowObject* Control(WindowObject* window, int id) {
  return Hooks().control(window, id);
}

std::string ControlText(WindowObject* control) {
  return Hooks().controlText(control);
}

void SetControlText(WindowObject* control, std::string_view text) {
  Hooks().setControlText(control, text);
}

WindowObject* FocusedControl(WindowObject* window) {
  return Hooks().focusedControl(window);
}

void Focus(WindowObject* control) {
  Hooks().focus(control);
}

bool WholeTextSelected(WindowObject* control) {
  return Hooks().wholeTextSelected(control);
}

void SelectAll(WindowObject* control) {
  Hooks().selectAll(control);
}

void ShowAsDefault(WindowObject* button, bool isDefault) {
  if (Hooks().showAsDefault != nullptr) {
    Hooks().showAsDefault(button, isDefault);
  }
}

void OpenSystemMenu(WindowObject* window) {
  if (Hooks().openSystemMenu != nullptr) {
    Hooks().openSystemMenu(window);
  }
}

bool IsMinimised(WindowObject* window) {
  return Hooks().isMinimised != nullptr && Hooks().isMinimised(window);
}

Size ClientSize(WindowObject* window) {
  return Hooks().clientSize != nullptr ? Hooks().clientSize(window) : Size{};
}

bool ShowWarning(WindowObject* owner, std::string_view caption, std::string_view text) {
  if (Hooks().showWarning == nullptr) {
    return false;
  }
  Hooks().showWarning(owner, caption, text);
  return true;
}

void ShowIcons(WindowObject* window, const IconObject* big, const IconObject* small) {
  if (Hooks().showIcons != nullptr) {
    Hooks().showIcons(window, big, small);
  }
}

MenuObject* SystemMenu(WindowObject* window) {
  return Hooks().systemMenu(window);
}

void AppendSeparator(MenuObject* menu) {
  Hooks().appendSeparator(menu);
}

void AppendItem(MenuObject* menu, std::uintptr_t id, std::string_view text) {
  Hooks().appendItem(menu, id, text);
}

const IconObject* LoadIconGroup(const res::IconGroup& group) {
  return Hooks().loadIconGroup(group);
}

int SystemMetric(int index) {
  if (Hooks().systemMetric != nullptr) {
    return Hooks().systemMetric(index);
  }
  return index == kMetricIconWidth || index == kMetricIconHeight ? kIconSize : 0;
}

PaintObject* BeginPaint(WindowObject* window) {
  return Hooks().beginPaint != nullptr ? Hooks().beginPaint(window) : nullptr;
}

void EndPaint(WindowObject* window, PaintObject* paint) {
  if (Hooks().endPaint != nullptr) {
    Hooks().endPaint(window, paint);
  }
}

void EraseBackground(WindowObject* window, PaintObject* paint) {
  if (Hooks().eraseBackground != nullptr) {
    Hooks().eraseBackground(window, paint);
  }
}

bool DrawIcon(PaintObject* paint, int x, int y, const IconObject* icon) {
  return Hooks().drawIcon != nullptr && Hooks().drawIcon(paint, x, y, icon);
}

}  // namespace seam
