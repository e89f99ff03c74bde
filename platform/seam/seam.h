// The seam between the class library and the window system: the primitives of a window system
// (dialog windows built from templates and their controls, texts, focus, menus, icons, painting,
// message boxes, the modal wait), which each backend (Qt on Linux, Win32 on Windows, the page on
// the web, the headless one of the tests) fills in as a table of hooks, kBackend, as toolkit glue
// only. The rules of the dialogs are the class library's, above the seam: its dialog manager
// takes the keys, characters and focus changes a backend reports, and where a backend leaves an
// optional hook empty, the class library's default stands. A backend reaches the class library
// only by delivering messages to a dialog's MessageSink, in the vocabulary of vocabulary.h;
// platform/backends/README.md says how to write one.
//
// A backend sees the seam, the resources and the core, never the class library.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/seam/vocabulary.h"
#include "res/resource_format.h"

namespace seam {

// Rectangles and points in the screen's pixels.
struct Point {
  int x = 0, y = 0;
};
struct Size {
  int cx = 0, cy = 0;
};
struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

// Where a window opens, as the backend asks when it shows one: the frame the system would give it
// (its size, frame included, at the system's own place), the frame of its owner if it has one, and
// the free area of the screen. The answer is the frame's top-left corner.
struct PlacementQuery {
  Rect frame;
  std::optional<Rect> ownerFrame;
  Rect workArea;
};

// Dialog units as pixels: the base units, of which a dialog unit is a quarter (across) and an
// eighth (down), in logical pixels.
struct BaseUnits {
  double x = 0;
  double y = 0;
};

// The font a backend shows a dialog's texts in, measured as the window system measures it: for
// fitting dialog units to it (MessageSink::Units).
class TextMeasure {
 public:
  // The width of the 52 letters A-Z and a-z, in device pixels.
  virtual double AlphabetWidth() const = 0;
  // The font's height, in logical pixels.
  virtual double Height() const = 0;
  // Device pixels per logical pixel.
  virtual double PixelRatio() const = 0;
  // The logical pixels one line of text takes, and the font's average character width.
  virtual int Width(std::string_view line) const = 0;
  virtual int AverageCharWidth() const = 0;

 protected:
  ~TextMeasure() = default;
};

// Receives every message of one dialog window, as a window procedure does, and returns its result.
// The class library's dialog is the sink of its window; it also decides where the window opens,
// where the boxes that it owns open, and what its dialog units are in the backend's font, and it
// gives the icons the window's template shows, each loaded once.
class MessageSink {
 public:
  virtual std::intptr_t Deliver(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) = 0;
  virtual Point Place(const PlacementQuery& query) = 0;
  virtual BaseUnits Units(const res::DialogTemplate& dialog, const TextMeasure& measure) = 0;
  // An icon group of the module the window is built from, or none when it has no such group.
  virtual const IconObject* Icon(int resourceId) = 0;

 protected:
  ~MessageSink() = default;
};

// The default processing of a window system with a dialog manager of its own, which takes a
// dialog's keys, the messages the class library leaves to it and its system menu's first items.
using DefaultProcedure = std::intptr_t (*)(WindowObject* window, unsigned message,
                                           std::uintptr_t wParam, std::intptr_t lParam);

// What a backend implements: every hook of the first group; of the second, those its window system
// has, the rest left empty for the class library's default (said beside each).
struct Backend {
  // ---- Every backend

  // Builds a dialog window and its controls from a template of `module`, hidden, owned by `owner`
  // (or by nothing) and delivering its messages to `sink`. Icons the template shows come from the
  // same module, through `sink`. When the window shows, the backend asks `sink` where, and it asks
  // `sink` for the dialog units in the font it measures the texts with.
  WindowObject* (*createDialogWindow)(const res::ResourceModule& module,
                                      const res::DialogTemplate& dialog, WindowObject* owner,
                                      MessageSink& sink) = nullptr;
  void (*destroyDialogWindow)(WindowObject* window) = nullptr;
  // Shows a built dialog without a modal loop.
  void (*showDialogWindow)(WindowObject* window) = nullptr;
  // Shows the dialog and runs a modal loop, its owner disabled, until endModalLoop.
  void (*runModalLoop)(WindowObject* window) = nullptr;
  void (*endModalLoop)(WindowObject* window) = nullptr;
  // Controls, named by their identifier in the template.
  WindowObject* (*control)(WindowObject* window, int id) = nullptr;
  // An edit's text, UTF-8. Setting it changes nothing else: the caret and the selection are the
  // system's as after any new text.
  std::string (*controlText)(WindowObject* control) = nullptr;
  void (*setControlText)(WindowObject* control, std::string_view text) = nullptr;
  // The control of the window's dialog that has the keyboard focus, or none; giving it, which the
  // backend reports as message::kSetFocus where the class library's dialog manager runs.
  WindowObject* (*focusedControl)(WindowObject* window) = nullptr;
  void (*focus)(WindowObject* control) = nullptr;
  // Whether an edit's selection covers its whole text (an empty text counts), and selecting it
  // all. Neither does anything to a control that is not an edit.
  bool (*wholeTextSelected)(WindowObject* control) = nullptr;
  void (*selectAll)(WindowObject* control) = nullptr;
  // A dialog's system menu, and items appended to it. A chosen item arrives as WM_SYSCOMMAND with
  // its identifier.
  MenuObject* (*systemMenu)(WindowObject* window) = nullptr;
  void (*appendSeparator)(MenuObject* menu) = nullptr;
  void (*appendItem)(MenuObject* menu, std::uintptr_t id, std::string_view text) = nullptr;
  // An icon group of the resources, made into the backend's icon; the class library loads each
  // group once, keeps it and never releases it.
  const IconObject* (*loadIconGroup)(const res::IconGroup& group) = nullptr;

  // ---- Where the window system has them

  // A modal warning with an OK button over `owner`, which decides where it opens
  // (MessageSink::Place) when it has one. Default: the class library's box, a dialog built from
  // a template of its own.
  void (*showWarning)(WindowObject* owner, std::string_view caption,
                      std::string_view text) = nullptr;

  // Sets up the window system for the process, before any window; false, with a line already
  // written to stderr, when there is none to set up (no display). Stop undoes it before the
  // process ends. Only the program's name of the command line is passed on. Default: nothing to
  // set up or undo.
  bool (*start)(int argc, char** argv) = nullptr;
  void (*stop)() = nullptr;
  // A window system's own dialog manager, through its default processing (Win32's). Default: the
  // class library's dialog manager and default processing, from the messages the backend delivers.
  DefaultProcedure nativeDialogManager = nullptr;
  // Gives the keyboard to a window again, as when a dialog it owned has ended. Default: nothing
  // to do, the window system does it itself.
  void (*activateWindow)(WindowObject* window) = nullptr;
  // Draws a push button as the default one, which Enter presses, or as an ordinary one. Default:
  // all drawn alike.
  void (*showAsDefault)(WindowObject* button, bool isDefault) = nullptr;
  // Opens a window's system menu as a key opens it, its first item highlighted, for the dialog
  // manager's menu keys. Default: no menu to open.
  void (*openSystemMenu)(WindowObject* window) = nullptr;
  // A window's icons, big and small, as it shows them (either may be none). Default: none shown.
  void (*showIcons)(WindowObject* window, const IconObject* big, const IconObject* small) = nullptr;
  // The window system's measure, by the GetSystemMetrics index (SM_CXICON, ...). Default: 32-pixel
  // icons, and 0 for the rest.
  int (*systemMetric)(int index) = nullptr;
  // A window's state and client size. Default: never minimised, and no size to tell.
  bool (*isMinimised)(WindowObject* window) = nullptr;
  Size (*clientSize)(WindowObject* window) = nullptr;
  // Painting a window outside the window system's own painting (while it is minimised): the
  // background behind the icon, and the icon. Default: a window system that paints every window
  // itself, so nothing to paint with.
  PaintObject* (*beginPaint)(WindowObject* window) = nullptr;
  void (*endPaint)(WindowObject* window, PaintObject* paint) = nullptr;
  void (*eraseBackground)(WindowObject* window, PaintObject* paint) = nullptr;
  bool (*drawIcon)(PaintObject* paint, int x, int y, const IconObject* icon) = nullptr;
};

// The backend a program links, which defines it.
extern const Backend kBackend;

// The class library's calls to the backend, each one hook of kBackend or, where it is empty, the
// class library's default (platform/seam_calls.cpp); the program's entry and the tests call Start
// and Stop.
bool Start(int argc, char** argv);
void Stop();
DefaultProcedure NativeDialogManager();
WindowObject* CreateDialogWindow(const res::ResourceModule& module,
                                 const res::DialogTemplate& dialog, WindowObject* owner,
                                 MessageSink& sink);
void DestroyDialogWindow(WindowObject* window);
void ShowDialogWindow(WindowObject* window);
void RunModalLoop(WindowObject* window);
void EndModalLoop(WindowObject* window);
void ActivateWindow(WindowObject* window);
WindowObject* Control(WindowObject* window, int id);
std::string ControlText(WindowObject* control);
void SetControlText(WindowObject* control, std::string_view text);
WindowObject* FocusedControl(WindowObject* window);
void Focus(WindowObject* control);
bool WholeTextSelected(WindowObject* control);
void SelectAll(WindowObject* control);
void ShowAsDefault(WindowObject* button, bool isDefault);
void OpenSystemMenu(WindowObject* window);
bool IsMinimised(WindowObject* window);
Size ClientSize(WindowObject* window);
// False, having shown nothing, where the backend has no warning box of its own.
bool ShowWarning(WindowObject* owner, std::string_view caption, std::string_view text);
void ShowIcons(WindowObject* window, const IconObject* big, const IconObject* small);
MenuObject* SystemMenu(WindowObject* window);
void AppendSeparator(MenuObject* menu);
void AppendItem(MenuObject* menu, std::uintptr_t id, std::string_view text);
const IconObject* LoadIconGroup(const res::IconGroup& group);
int SystemMetric(int index);
PaintObject* BeginPaint(WindowObject* window);
void EndPaint(WindowObject* window, PaintObject* paint);
void EraseBackground(WindowObject* window, PaintObject* paint);
bool DrawIcon(PaintObject* paint, int x, int y, const IconObject* icon);

}  // namespace seam
