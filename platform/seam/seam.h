// The seam between the class library and the window system: a few operations on dialogs built
// from templates, their controls, menus, icons and painting. Each backend (Qt on Linux, Win32 on
// Windows, the headless one of the tests) implements every function here, as toolkit glue only;
// the rules of the dialogs are the class library's, above the seam. The class library calls
// nothing else of the toolkit, and a backend reaches the class library only by delivering
// messages to a dialog's MessageSink, in the vocabulary of vocabulary.h.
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
// where the boxes that it owns open, and what its dialog units are in the backend's font.
class MessageSink {
 public:
  virtual std::intptr_t Deliver(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) = 0;
  virtual Point Place(const PlacementQuery& query) = 0;
  virtual BaseUnits Units(const res::DialogTemplate& dialog, const TextMeasure& measure) = 0;

 protected:
  ~MessageSink() = default;
};

// Sets up the window system for the process, before any window; false, with a line already
// written to stderr, when there is none to set up (no display). Stop undoes it before the process
// ends. Only the program's name of the command line is passed on.
bool Start(int argc, char** argv);
void Stop();
// The default processing of a window system with a dialog manager of its own (Win32's), which
// takes a dialog's keys, the messages the class library leaves to it and its system menu's first
// items; none where the window system has none, and the class library's dialog manager and
// default processing stand, from the messages the backend delivers.
using DefaultProcedure = std::intptr_t (*)(WindowObject* window, unsigned message,
                                           std::uintptr_t wParam, std::intptr_t lParam);
DefaultProcedure NativeDialogManager();

// Builds a dialog window and its controls from a template of `module`, hidden, owned by `owner`
// (or by nothing) and delivering its messages to `sink`. Icons the template shows come from the
// same module. When the window shows, the backend asks `sink` where.
WindowObject* CreateDialogWindow(const res::ResourceModule& module,
                                 const res::DialogTemplate& dialog, WindowObject* owner,
                                 MessageSink& sink);
void DestroyDialogWindow(WindowObject* window);
// Shows a built dialog without a modal loop.
void ShowDialogWindow(WindowObject* window);
// Shows the dialog and runs a modal loop, its owner disabled, until EndModalLoop.
void RunModalLoop(WindowObject* window);
void EndModalLoop(WindowObject* window);
// Gives the keyboard to a window again, as when a dialog it owned has ended.
void ActivateWindow(WindowObject* window);

// Controls, named by their identifier in the template.
WindowObject* Control(WindowObject* window, int id);
// An edit's text, UTF-8. Setting it changes nothing else: the caret and the selection are the
// system's as after any new text.
std::string ControlText(WindowObject* control);
void SetControlText(WindowObject* control, std::string_view text);
// The control of the window's dialog that has the keyboard focus, or none.
WindowObject* FocusedControl(WindowObject* window);
// Gives a control the focus, as the dialog manager does (the default button follows it).
void Focus(WindowObject* control);
// Whether an edit's selection covers its whole text (an empty text counts), and selecting it all.
// Neither does anything to a control that is not an edit.
bool WholeTextSelected(WindowObject* control);
void SelectAll(WindowObject* control);
// Draws a push button as the default one, which Enter presses, or as an ordinary one.
void ShowAsDefault(WindowObject* button, bool isDefault);

bool IsMinimised(WindowObject* window);
Size ClientSize(WindowObject* window);

// A modal warning with an OK button over `owner`, which decides where it opens (MessageSink::Place)
// when it has one.
void ShowWarning(WindowObject* owner, std::string_view caption, std::string_view text);

// A window's icons, big and small, as it shows them (either may be none).
void ShowIcons(WindowObject* window, const IconObject* big, const IconObject* small);

// A dialog's system menu, and items appended to it. A chosen item arrives as WM_SYSCOMMAND with
// its identifier.
MenuObject* SystemMenu(WindowObject* window);
void AppendSeparator(MenuObject* menu);
void AppendItem(MenuObject* menu, std::uintptr_t id, std::string_view text);

// An icon group of the resources, loaded once; never released.
const IconObject* LoadIconGroup(const res::IconGroup& group);
// The window system's measure, by the GetSystemMetrics index (SM_CXICON, ...).
int SystemMetric(int index);

// Painting a window outside the window system's own painting (while it is minimised).
PaintObject* BeginPaint(WindowObject* window);
void EndPaint(WindowObject* window, PaintObject* paint);
// Fills the window's background behind a minimised window's icon.
void EraseBackground(WindowObject* window, PaintObject* paint);
bool DrawIcon(PaintObject* paint, int x, int y, const IconObject* icon);

}  // namespace seam
