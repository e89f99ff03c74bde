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
#include <string>
#include <string_view>

#include "platform/seam/vocabulary.h"
#include "res/resource_format.h"

namespace seam {

// Receives every message of one dialog window, as a window procedure does, and returns its result.
// The class library's dialog is the sink of its window.
class MessageSink {
 public:
  virtual std::intptr_t Deliver(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) = 0;

 protected:
  ~MessageSink() = default;
};

// Sets up the window system for the process, before any window; false, with a line already
// written to stderr, when there is none to set up (no display). Stop undoes it before the process
// ends. Only the program's name of the command line is passed on.
bool Start(int argc, char** argv);
void Stop();
// Runs the application's message loop until its last window has gone; the exit status.
int RunMessageLoop();

// Builds a dialog window and its controls from a template of `module`, hidden, owned by `owner`
// (or by nothing) and delivering its messages to `sink`. Icons the template shows come from the
// same module.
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
// What the window system does with a message the class library leaves to it.
std::intptr_t DefaultProcessing(WindowObject* window, unsigned message, std::uintptr_t wParam,
                                std::intptr_t lParam);

// Controls, named by their identifier in the template.
WindowObject* Control(WindowObject* window, int id);
// The first control of the template with a tab stop, which gets the initial focus.
WindowObject* FirstTabStop(WindowObject* window);
// An edit's text, UTF-8.
std::string ControlText(WindowObject* control);
void SetControlText(WindowObject* control, std::string_view text);
// Focuses a control and selects all of its text.
void FocusAndSelect(WindowObject* control);

bool IsMinimised(WindowObject* window);
struct Size {
  int cx = 0, cy = 0;
};
Size ClientSize(WindowObject* window);

// A modal warning with an OK button over `owner`.
void ShowWarning(WindowObject* owner, std::string_view caption, std::string_view text);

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
bool DrawIcon(PaintObject* paint, int x, int y, const IconObject* icon);

}  // namespace seam
