// Input from a test to the headless backend's windows: what a keyboard and a mouse give the active
// window, handed to the dialog as the raw keys, characters, clicks and focus changes a window
// system reports, and the window state a window system would change. Test input only: the backend
// itself (platform/backends/headless/headless.h) is the window system's glue.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "platform/backends/headless/headless.h"

namespace headless {

// ---- The queue of input that the modal loops run

// Runs `task` from the innermost modal loop that runs next (or from RunPending).
void Post(std::function<void()> task);
// Runs the posted tasks until none is left.
void RunPending();
// Called with each window whose modal loop starts, once it shows, before the loop runs its tasks:
// where a test arms the answer to a box a handler opens. None to stop.
void SetModalHook(std::function<void(WindowObject* box)> hook);
// Modal loops that found nothing left to run before they were ended, and so ended themselves
// rather than wait for input that cannot come. A test that leaves none got every box answered.
int StarvedLoops();

// ---- Input, to the active window as the keyboard and the mouse give it

// A key (seam::key) with the modifiers held (seam::kShiftHeld, ...).
void PressKey(unsigned key, std::intptr_t modifiers = 0);
// Alt with a letter.
void PressMnemonic(char letter);
// Characters typed into the focused control, as the keyboard delivers them (UTF-8); "\b" is a
// backspace.
void TypeText(std::string_view text);
// Text pasted over the focused edit's selection: not typed, so not judged.
void Paste(std::string_view text);
// The focus moved as the dialog manager moves it (WM_NEXTDLGCTL): an edit's whole text selected.
void Focus(WindowObject* control);
// A click: the control takes the focus (an edit), or takes it and is pressed (a push button).
void Click(WindowObject* control);
// Chooses an item of a window's system menu.
void ChooseMenuItem(WindowObject* window, std::uintptr_t id);

// ---- Window state the window system would change

void SetMinimised(WindowObject* window, bool minimised);
void SetClientSize(WindowObject* window, seam::Size size);
// Has the window paint itself (WM_PAINT) and returns what that painting did.
std::optional<PaintObject> Paint(WindowObject* window);

}  // namespace headless
