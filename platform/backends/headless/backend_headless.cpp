// The operations of the seam on the in-memory windows of headless.h. One thread; a window is a
// plain object that lives from CreateDialogWindow to DestroyDialogWindow.
#include <algorithm>
#include <utility>

#include "platform/backends/headless/headless.h"

namespace {

// Pixels per dialog unit, as from a font with base units of 8 by 16.
constexpr int kPixelsPerUnit = 2;

headless::User* g_user = nullptr;
std::vector<WindowObject*> g_dialogs;  // live dialogs, in the order they were made
std::vector<WindowObject*> g_shown;    // visible dialogs, the last shown last
WindowObject* g_active = nullptr;

void EndModalLoop(WindowObject* window);
void SelectAll(WindowObject* control);

void Hide(WindowObject* dialog) {
  dialog->visible = false;
  std::erase(g_shown, dialog);
  if (g_active == dialog) {
    // The keyboard goes to the owner, or to the window shown before.
    g_active = dialog->owner != nullptr && dialog->owner->visible ? dialog->owner
               : g_shown.empty()                                  ? nullptr
                                                                  : g_shown.back();
  }
}

// Moves a window about to show where its sink decides.
void Place(WindowObject* dialog) {
  seam::PlacementQuery query{dialog->frame, std::nullopt, headless::kWorkArea};
  if (dialog->owner != nullptr) {
    query.ownerFrame = dialog->owner->frame;
  }
  const seam::Point place = dialog->sink->Place(query);
  dialog->frame = {place.x, place.y, place.x + dialog->frame.Width(),
                   place.y + dialog->frame.Height()};
}

void Show(WindowObject* dialog) {
  if (!dialog->visible) {
    Place(dialog);
    dialog->visible = true;
    g_shown.push_back(dialog);
  }
  g_active = dialog;
}

}  // namespace

WindowObject* WindowObject::Control(int controlId) const {
  for (const auto& control : controls) {
    if (control->id == controlId) {
      return control.get();
    }
  }
  return nullptr;
}

namespace headless {

void MoveFocus(WindowObject* control, bool selectAll) {
  WindowObject* dialog = control->parent;
  dialog->focus = control;
  if (selectAll) {
    SelectAll(control);
  }
  dialog->sink->Deliver(seam::message::kSetFocus, 0, reinterpret_cast<std::intptr_t>(control));
}

void SetUser(User* user) {
  g_user = user;
}

WindowObject* ActiveWindow() {
  return g_active;
}

std::vector<WindowObject*> VisibleDialogs() {
  return g_shown;
}

}  // namespace headless

namespace {

using seam::MessageSink;

void Stop() {
  if (g_user != nullptr) {
    g_user->Stopped();
  }
}

WindowObject* CreateDialogWindow(const res::ResourceModule&, const res::DialogTemplate& dialog,
                                 WindowObject* owner, MessageSink& sink) {
  auto* window = new WindowObject();
  window->text = std::string(dialog.caption);
  window->style = dialog.style;
  window->owner = owner;
  window->sink = &sink;
  window->client = {dialog.rect.cx * kPixelsPerUnit, dialog.rect.cy * kPixelsPerUnit};
  window->frame = {0, 0, window->client.cx, window->client.cy};
  if ((dialog.style & res::kSystemMenu) != 0) {
    window->systemMenu = std::make_unique<MenuObject>();
  }
  for (const res::ControlTemplate& control : dialog.controls) {
    WindowObject& made = *window->controls.emplace_back(std::make_unique<WindowObject>());
    made.parent = window;
    made.id = control.id;
    made.kind = control.kind;
    made.text = std::string(control.text);
    made.style = control.style;
    made.visible = true;
    if (control.kind == res::ControlKind::StaticIcon) {
      made.shownIcon = sink.Icon(control.resourceId);
    }
  }
  g_dialogs.push_back(window);
  return window;
}

void DestroyDialogWindow(WindowObject* window) {
  Hide(window);
  std::erase(g_dialogs, window);
  for (WindowObject* other : g_dialogs) {
    if (other->owner == window) {
      other->owner = nullptr;
    }
  }
  delete window;
}

void RunModalLoop(WindowObject* window) {
  WindowObject* owner = window->owner;
  const bool disabledOwner = owner != nullptr && owner->enabled;
  if (disabledOwner) {
    owner->enabled = false;
  }
  window->modalEnded = false;
  ++window->modalLoops;
  Show(window);
  if (g_user != nullptr) {
    g_user->LoopStarted(window);
  }
  // Without input to come the loop ends rather than wait forever.
  while (!window->modalEnded && g_user != nullptr && g_user->Next(window)) {
  }
  --window->modalLoops;
  if (disabledOwner) {
    owner->enabled = true;  // before the window hides, so that the owner takes the keyboard back
  }
  Hide(window);
}

void EndModalLoop(WindowObject* window) {
  if (window->modalLoops > 0) {
    window->modalEnded = true;
  } else {
    Hide(window);
  }
}

void ActivateWindow(WindowObject* window) {
  if (window->visible) {
    g_active = window;
  }
}

WindowObject* Control(WindowObject* window, int id) {
  return window->Control(id);
}

std::string ControlText(WindowObject* control) {
  return control->text;
}

void SetControlText(WindowObject* control, std::string_view text) {
  // As WM_SETTEXT leaves an edit: the caret at the start, nothing selected.
  control->text = std::string(text);
  control->selectionStart = control->selectionEnd = 0;
}

WindowObject* FocusedControl(WindowObject* window) {
  return (window->IsDialog() ? window : window->parent)->focus;
}

void Focus(WindowObject* control) {
  headless::MoveFocus(control, false);
}

bool WholeTextSelected(WindowObject* control) {
  return control->IsEdit() && std::min(control->selectionStart, control->selectionEnd) == 0 &&
         std::max(control->selectionStart, control->selectionEnd) ==
             static_cast<int>(control->text.size());
}

void SelectAll(WindowObject* control) {
  if (control->IsEdit()) {
    control->selectionStart = 0;
    control->selectionEnd = static_cast<int>(control->text.size());
  }
}

void ShowAsDefault(WindowObject* button, bool isDefault) {
  button->isDefault = isDefault;
}

bool IsMinimised(WindowObject* window) {
  return window->minimised;
}

seam::Size ClientSize(WindowObject* window) {
  return window->client;
}

MenuObject* SystemMenu(WindowObject* window) {
  return window->systemMenu.get();
}

void OpenSystemMenu(WindowObject* window) {
  if (window->systemMenu != nullptr) {
    ++window->systemMenu->openedByKey;
  }
}

void AppendSeparator(MenuObject* menu) {
  menu->items.push_back({true, 0, ""});
}

void AppendItem(MenuObject* menu, std::uintptr_t id, std::string_view text) {
  menu->items.push_back({false, id, std::string(text)});
}

const IconObject* LoadIconGroup(const res::IconGroup& group) {
  return new IconObject{&group};  // kept by the class library
}

void ShowIcons(WindowObject* window, const IconObject* big, const IconObject* small) {
  window->bigIcon = big;
  window->smallIcon = small;
}

PaintObject* BeginPaint(WindowObject*) {
  return new PaintObject();
}

void EndPaint(WindowObject* window, PaintObject* paint) {
  window->lastPaint = *paint;
  delete paint;
}

void EraseBackground(WindowObject*, PaintObject* paint) {
  paint->erased = true;
}

bool DrawIcon(PaintObject* paint, int x, int y, const IconObject* icon) {
  paint->icons.push_back({x, y, icon});
  return true;
}

// The table, named here so that its names are this file's functions, not the seam's calls.
constexpr seam::Backend kHeadless = {
    .createDialogWindow = CreateDialogWindow,
    .destroyDialogWindow = DestroyDialogWindow,
    .showDialogWindow = Show,
    .runModalLoop = RunModalLoop,
    .endModalLoop = EndModalLoop,
    .control = Control,
    .controlText = ControlText,
    .setControlText = SetControlText,
    .focusedControl = FocusedControl,
    .focus = Focus,
    .wholeTextSelected = WholeTextSelected,
    .selectAll = SelectAll,
    .systemMenu = SystemMenu,
    .appendSeparator = AppendSeparator,
    .appendItem = AppendItem,
    .loadIconGroup = LoadIconGroup,
    .stop = Stop,
    .activateWindow = ActivateWindow,
    .showAsDefault = ShowAsDefault,
    .openSystemMenu = OpenSystemMenu,
    .showIcons = ShowIcons,
    .isMinimised = IsMinimised,
    .clientSize = ClientSize,
    .beginPaint = BeginPaint,
    .endPaint = EndPaint,
    .eraseBackground = EraseBackground,
    .drawIcon = DrawIcon,
};

}  // namespace

const seam::Backend seam::kBackend = kHeadless;
