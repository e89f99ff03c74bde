// Drives real Win32 windows for the tests: reads texts, styles, icons and menus, types and presses
// keys through the dialog manager's own input path, clicks buttons, watches for the modal boxes a
// handler opens and closes them from inside their modal loop, and starts the program in a child
// process. Windows and icons are passed as the seam's handles, which in the Win32 backend are the
// HWND and the HICON themselves: the class library's handles, without windows.h, whose names clash
// with the class library's; only win32_driver.cpp sees windows.h.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/seam/vocabulary.h"

namespace driver {

using Window = WindowObject*;    // an HWND
using Icon = const IconObject*;  // an HICON

// ---- Reading windows

// A window's text (WM_GETTEXT), as UTF-8.
std::string TextOf(Window window);
std::string ClassOf(Window window);
bool Exists(Window window);  // IsWindow
Window Child(Window dialog, int id);
int IdOf(Window control);
Window OwnerOf(Window window);  // GW_OWNER
bool IsEnabled(Window window);
bool IsVisible(Window window);
// The control that has the keyboard focus on the window's thread, in this or another process.
Window FocusOf(Window window);
// The top-level window a window is part of (GA_ROOT): itself for a top-level window.
Window RootOf(Window window);
// The first and one-past-last character of an edit's selection (EM_GETSEL).
struct Selection {
  int start = 0, end = 0;
};
Selection SelectionOf(Window edit);

// Style bits the tests look at, one query each.
bool TakesOnlyDigits(Window edit);        // ES_NUMBER
bool IsReadOnly(Window edit);             // ES_READONLY
bool IsTabStop(Window control);           // WS_TABSTOP
bool IsDefaultPushButton(Window button);  // BS_DEFPUSHBUTTON
bool ShowsAmpersands(Window text);        // SS_NOPREFIX
// The identifier DM_GETDEFID gives, or 0 when the dialog has no default button.
int DefaultIdOf(Window dialog);

// A window's frame on the screen (GetWindowRect), and the work area of the monitor it is on.
struct ScreenRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};
ScreenRect FrameOf(Window window);
ScreenRect WorkAreaOf(Window window);

// The icon a window shows in its caption (WM_GETICON ICON_BIG or ICON_SMALL), the one an icon
// control shows (STM_GETICON), the program's icon resource (LoadIcon of the executable), and the
// system's warning icon that MB_ICONEXCLAMATION shows.
Icon WindowIcon(Window window, bool big);
Icon IconShownBy(Window iconControl);
Icon ProgramIcon(int resourceId);
Icon WarningIcon();

struct MenuItem {
  bool separator = false;
  unsigned id = 0;
  std::string text;
};
// The items of the window's system menu as it stands (GetSystemMenu without revert).
std::vector<MenuItem> SystemMenuItems(Window window);

// ---- Acting on windows

// Of any process: messages sent and posted, a text written as the program writes a field.
std::intptr_t Send(Window window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
void Post(Window window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
void SetText(Window window, std::string_view utf8);  // WM_SETTEXT
void SendSystemCommand(Window window, unsigned command);
// A click (BM_CLICK) and typed characters (WM_CHAR) posted, for a window whose thread pumps its
// own messages: a sent click would wait for its handler, and so for any box the handler opens.
void PostClick(Window button);
void PostChars(Window edit, std::string_view chars);

// Of this thread:
void Focus(Window control);  // WM_NEXTDLGCTL to its dialog
void SelectAll(Window edit);
// Puts the text on the clipboard and pastes it over the edit's whole text (WM_PASTE); false when
// the clipboard could not be set.
bool Paste(Window edit, std::string_view utf8);
// Characters as the keyboard delivers them to the focused control: each one a posted WM_CHAR
// (backspace included), then the thread's messages pumped through the dialog manager.
void TypeChars(Window edit, std::string_view chars);
void Click(Window button);  // BM_CLICK

// A key by its virtual-key code: the named keys, and a letter's (LetterKey).
enum class Key : unsigned { Tab = 0x09, Return = 0x0D, Escape = 0x1B, F1 = 0x70 };
// The key of a letter, a to z in either case: its virtual-key code is the capital letter's.
constexpr Key LetterKey(char letter) {
  return static_cast<Key>(letter >= 'a' && letter <= 'z' ? letter - 'a' + 'A' : letter);
}
enum class With { Nothing, Alt };
// Posts the key's down and up messages to `target` (WM_SYSKEYDOWN with Alt) and pumps the thread's
// messages as a dialog's modal loop does: IsDialogMessage first, then TranslateMessage and
// DispatchMessage. Tab, Enter, Esc and mnemonics are thus the dialog manager's own.
void PressKey(Window target, Key key, With with = With::Nothing);
// Posts the key without pumping, for a window whose thread pumps its own messages.
void PostKey(Window target, Key key, With with = With::Nothing);
// Presses the key through the system's input, to the window that has the keyboard, and pumps the
// thread's messages: for what the system itself makes of a key (F1 into WM_HELP).
void PressKeyThroughInput(Key key);
// Drops the key messages still waiting on this thread, unhandled.
void DiscardKeys();
// Handles every message waiting on this thread, as PressKey does.
void Pump();

// ---- Modal boxes

// What an open dialog box showed: its caption, its static text and icon, its default button and
// its owner's state while it was open.
struct BoxSeen {
  Window box = nullptr;
  std::string caption;
  std::string text;  // the first non-empty static text
  bool textShowsAmpersands = false;
  Icon icon = nullptr;  // what its icon control shows
  int defaultId = 0;
  std::string defaultText;  // the default button's
  bool defaultIsDefaultPushButton = false;
  Window owner = nullptr;
  bool ownerEnabled = true;
  // How far the box's centre lies from its owner's, in pixels, frames included.
  int offsetFromOwnerCentreX = 0;
  int offsetFromOwnerCentreY = 0;
};
BoxSeen Describe(Window box);

enum class Closing { Ok, Enter, Escape, CloseCommand };
// While it lives, a timer on this thread looks for dialog boxes that open after it was made (the
// message boxes and the About box, which run their own modal loops inside a handler), records
// each one and closes it from inside its loop: by clicking OK, by pressing Enter or Esc, or by the
// system menu's close command.
class BoxWatcher {
 public:
  explicit BoxWatcher(Closing closing = Closing::Ok);
  ~BoxWatcher();
  BoxWatcher(const BoxWatcher&) = delete;
  BoxWatcher& operator=(const BoxWatcher&) = delete;

  const std::vector<BoxSeen>& Seen() const;

  struct State;

 private:
  std::unique_ptr<State> m_state;
};

// ---- The program in a child process

// Starts an executable in a child process and finds its first dialog window. The destructor ends
// the process if it still runs.
class ChildProgram {
 public:
  explicit ChildProgram(const std::string& commandLine);
  ~ChildProgram();
  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;

  // The visible dialog with this caption on the program's thread, once it shows; none if it does
  // not come before the hang limit.
  Window WaitForDialog(std::string_view caption, Window otherThan = nullptr);
  bool Running() const;
  // The exit status once the process has ended; none if it is still running at the hang limit.
  std::optional<unsigned long> WaitForExit();

 private:
  void* m_process = nullptr;
  unsigned long m_threadId = 0;
};

// Waits, pumping this thread's messages, until the condition holds; false at the hang limit.
template <typename Condition>
bool WaitUntil(Condition condition);
bool WaitStep(int& stepsLeft);  // one short sleep, for WaitUntil

template <typename Condition>
bool WaitUntil(Condition condition) {
  int stepsLeft = 1000;
  while (!condition()) {
    if (!WaitStep(stepsLeft)) {
      return false;
    }
  }
  return true;
}

}  // namespace driver
