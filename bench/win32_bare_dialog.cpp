// The baseline for the program's start-up on Windows: the least a Win32 dialog program does with
// the calculator's own dialog, built and linked as the program is (GUI subsystem, static runtime,
// the same manifest and embedded resources). The dialog manager makes the dialog from the
// program's template 102, with its 24 controls, and a GetMessage / IsDialogMessage loop runs it;
// Esc, Enter or the close command end it. None of the class library, the backend, the field
// exchange or the icon. Its caption is changed so that bench/startup-wine.sh can tell its window
// from the program's.
#include "platform/backends/win32/windows_api.h"

#include <commctrl.h>

#include "res/resource.h"

namespace {

INT_PTR CALLBACK DialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      SetWindowTextW(dialog, L"Bare dialog");
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        DestroyWindow(dialog);
        return TRUE;
      }
      return FALSE;
    case WM_CLOSE:
      DestroyWindow(dialog);
      return TRUE;
    case WM_DESTROY:
      PostQuitMessage(0);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

int main() {
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  HWND dialog = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_QUELMIRE_DIALOG),
                                   nullptr, DialogProcedure, 0);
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
