// The dialog manager, written once for every window system that has none of its own: the keyboard
// of a dialog built from a template (Tab and Shift+Tab through its tab stops, Enter to the focused
// or default button, Esc, F1, Alt+F4, the mnemonics, the keys that open the system menu), the
// digits-only rule for typed text, the default button that follows the focus, the first tab stop,
// and the fitting of dialog units to the font a backend measures with. Backends hand it raw keys,
// characters and focus changes as messages (seam::message::kKeyDown, kChar, kSetFocus) and carry
// out what it decides through the seam. Over a window system with a dialog manager of its own
// (Win32), it stays out of the way.
#pragma once

#include <optional>

#include "platform/seam/seam.h"
#include "platform/types.h"
#include "res/resource_format.h"

class CWnd;

class DialogManager {
 public:
  // The dialog window built from `dialog`, whose messages `owner` handles.
  DialogManager(CWnd& owner, HWND window, const res::DialogTemplate& dialog);

  // What it makes of a message that reached the dialog: its result, or none for one it leaves.
  std::optional<LRESULT> Handle(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  bool Key(unsigned key, LPARAM modifiers);
  bool Accepts(char32_t character) const;
  void Tab(bool backwards);
  bool PressMnemonic(char letter);
  // Opens the system menu, where the dialog has one, unless `leftToAnEdit` and an edit has the
  // focus; whether it did.
  bool OpenSystemMenu(bool leftToAnEdit);
  void Press(int id);
  void FocusMovedTo(HWND control);
  const res::ControlTemplate* TemplateOf(const WindowObject* control) const;
  int DefaultFor(HWND focus) const;

  CWnd& m_owner;
  HWND m_window;
  const res::DialogTemplate& m_template;
  int m_defaultId = 0;  // the push button shown as the default, which Enter presses
};

// The control of a dialog built from `dialog` that takes the focus when it opens: the first with a
// tab stop.
HWND FirstTabStop(HWND window, const res::DialogTemplate& dialog);

// Dialog units fitted to the font a backend measures the template's texts with: the horizontal
// base unit the font's average character width, widened a device pixel at a time until every text
// fits its control; the vertical one the font's height. In logical pixels.
seam::BaseUnits FitBaseUnits(const res::DialogTemplate& dialog, const seam::TextMeasure& measure);

// Whether the system menu's Close item and the dialog manager are the class library's (true) or
// the window system's own.
bool OwnDialogManager();
