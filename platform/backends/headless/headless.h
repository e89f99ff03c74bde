// The headless backend: a window system in memory, with no toolkit and no display, in the spirit
// of a GUI library's dummy video driver, and the smallest full backend
// (platform/backends/README.md). Dialogs are plain objects built from their templates; the test
// gives the input (tests/support/headless_input.h), and the class library's dialog manager,
// default processing and warning box do the rest.
//
// Implements, in backend_headless.cpp:
// - CreateDialogWindow, DestroyDialogWindow, ShowDialogWindow, ActivateWindow: two pixels a
//   dialog unit; shown and hidden, owned, enabled or not; the keyboard to the last shown, and to
//   the owner when a window goes; placed where the window's sink decides;
// - RunModalLoop, EndModalLoop: loops that wait on the test's input, owner disabled, nesting;
// - Control, ControlText, SetControlText, FocusedControl, Focus, WholeTextSelected, SelectAll,
//   ShowAsDefault: texts, the focus (reported as message::kSetFocus), an edit's selection (new
//   text leaves the caret at the start), the button drawn as the default;
// - SystemMenu, AppendSeparator, AppendItem, OpenSystemMenu: the items, how often a key opened it;
// - LoadIconGroup, ShowIcons; IsMinimised, ClientSize (set by the test); BeginPaint, EndPaint,
//   EraseBackground, DrawIcon (recorded);
// - Stop (input still to come is dropped); the rest, the class library's defaults.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/seam/seam.h"
#include "res/resource_format.h"

struct IconObject {
  const res::IconGroup* group = nullptr;
};

// A window's system menu: its items in order.
struct MenuObject {
  struct Item {
    bool separator = false;
    std::uintptr_t id = 0;
    std::string text;
  };
  std::vector<Item> items;
  int openedByKey = 0;  // times a key opened it
};

// What one painting did: the background erased, and the icons drawn where.
struct PaintObject {
  struct DrawnIcon {
    int x, y;
    const IconObject* icon;
  };
  bool erased = false;
  std::vector<DrawnIcon> icons;
};

// A dialog window (a template's or a message box) or one of its controls.
struct WindowObject {
  WindowObject* parent = nullptr;  // a control's dialog; none for a dialog
  int id = -1;
  res::ControlKind kind = res::ControlKind::StaticText;
  std::string text;  // a control's text, a dialog's caption
  std::uint32_t style = 0;
  bool enabled = true;
  bool visible = false;
  bool isDefault = false;  // a push button drawn as the default
  // An edit's selection, as character offsets; the caret is at its end.
  int selectionStart = 0;
  int selectionEnd = 0;
  const IconObject* shownIcon = nullptr;  // a static icon's

  // Of dialogs:
  WindowObject* owner = nullptr;
  seam::MessageSink* sink = nullptr;
  std::vector<std::unique_ptr<WindowObject>> controls;  // in template order
  WindowObject* focus = nullptr;
  const IconObject* bigIcon = nullptr;
  const IconObject* smallIcon = nullptr;
  std::unique_ptr<MenuObject> systemMenu;
  bool minimised = false;
  seam::Size client;
  seam::Rect frame;    // on the screen, in pixels; a dialog's frame is its client area
  int modalLoops = 0;  // modal loops running over the window
  bool modalEnded = false;
  std::optional<PaintObject> lastPaint;

  bool IsDialog() const { return parent == nullptr; }
  bool IsEdit() const { return kind == res::ControlKind::Edit; }
  WindowObject* Control(int controlId) const;
};

namespace headless {

// ---- The user, whom the modal loops wait on

// What gives the modal loops their input: the test (tests/support/headless_input.h). With none,
// a modal loop ends as soon as it starts, as no input can come.
class User {
 public:
  virtual ~User() = default;
  // A modal loop's window has shown, and its loop is about to wait.
  virtual void LoopStarted(WindowObject* window) = 0;
  // Gives `loop` its next input; false when none can come, and the loop then ends itself.
  virtual bool Next(WindowObject* loop) = 0;
  // The program stops: input still to come is dropped.
  virtual void Stopped() = 0;
};
void SetUser(User* user);

// ---- Windows

// The screen's free area, where windows open.
inline constexpr seam::Rect kWorkArea{0, 0, 1280, 800};

// The window that has the keyboard: the last shown or activated that is still visible.
WindowObject* ActiveWindow();
// Dialogs shown now, in the order they were shown.
std::vector<WindowObject*> VisibleDialogs();

// ---- For the test's input (tests/support/headless_input.h)

// Gives a control the focus and tells its dialog; an edit's whole text selected or not.
void MoveFocus(WindowObject* control, bool selectAll);

}  // namespace headless
