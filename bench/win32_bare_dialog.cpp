// The baseline for the program's start-up time on Windows: the least a Win32 dialog program does,
// built and linked as the program is (GUI subsystem, static runtime, the same manifest). One dialog
// made from a template in memory, with a label, an edit and a button, run by a GetMessage /
// IsDialogMessage loop; Esc, Enter or the close command end it. bench/startup-wine.sh starts it
// beside quelmire.exe.
#include "platform/backends/win32/windows_api.h"

#include <commctrl.h>

#include <cstddef>
#include <string_view>
#include <vector>

namespace {

// Writes a classic dialog template: DLGTEMPLATE, menu, class, caption and font, then each
// DLGITEMTEMPLATE on a DWORD boundary with its class, text and no creation data.
class TemplateWriter {
 public:
  void Dialog(DWORD style, short cx, short cy, std::u16string_view caption, short controls) {
    Dword(style | DS_SETFONT);
    Dword(0);  // extended style
    Word(static_cast<WORD>(controls));
    Coordinates(0, 0, cx, cy);
    Word(0);  // no menu
    Word(0);  // the dialog class
    Text(caption);
    Word(8);
    Text(u"MS Shell Dlg");
  }

  void Control(WORD classAtom, DWORD style, short x, short y, short cx, short cy, WORD id,
               std::u16string_view text) {
    Align();
    Dword(style | WS_CHILD | WS_VISIBLE);
    Dword(0);
    Coordinates(x, y, cx, cy);
    Word(id);
    Word(0xFFFF);
    Word(classAtom);
    Text(text);
    Word(0);  // no creation data
  }

  const DLGTEMPLATE* Get() {
    // Copied into DWORDs, so that the template starts on the boundary the dialog manager needs.
    m_aligned.assign((m_words.size() + 1) / 2, 0);
    CopyMemory(m_aligned.data(), m_words.data(), m_words.size() * sizeof(WORD));
    return reinterpret_cast<const DLGTEMPLATE*>(m_aligned.data());
  }

 private:
  void Word(WORD w) { m_words.push_back(w); }
  void Dword(DWORD d) {
    Word(LOWORD(d));
    Word(HIWORD(d));
  }
  void Coordinates(short x, short y, short cx, short cy) {
    for (short v : {x, y, cx, cy}) {
      Word(static_cast<WORD>(v));
    }
  }
  void Text(std::u16string_view text) {
    for (char16_t c : text) {
      Word(static_cast<WORD>(c));
    }
    Word(0);
  }
  void Align() {
    if (m_words.size() % 2 != 0) {
      Word(0);
    }
  }

  std::vector<WORD> m_words;
  std::vector<DWORD> m_aligned;
};

constexpr WORD kButtonClass = 0x0080;
constexpr WORD kEditClass = 0x0081;
constexpr WORD kStaticClass = 0x0082;

INT_PTR CALLBACK DialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    DestroyWindow(dialog);
    return TRUE;
  }
  if (message == WM_CLOSE) {
    DestroyWindow(dialog);
    return TRUE;
  }
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return TRUE;
  }
  return message == WM_INITDIALOG ? TRUE : FALSE;
}

}  // namespace

int main() {
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);

  TemplateWriter writer;
  writer.Dialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE, 180, 40,
                u"Bare dialog", 3);
  writer.Control(kStaticClass, SS_LEFT, 7, 9, 40, 8, 0xFFFF, u"Value :");
  writer.Control(kEditClass, ES_NUMBER | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 50, 7, 60, 12,
                 1000, u"0");
  writer.Control(kButtonClass, BS_DEFPUSHBUTTON | WS_TABSTOP, 123, 6, 50, 14, IDOK, u"OK");

  HWND dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), writer.Get(), nullptr,
                                           DialogProcedure, 0);
  if (dialog == nullptr) {
    return 1;
  }
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (IsDialogMessageW(dialog, &msg) == FALSE) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  return static_cast<int>(msg.wParam);
}
