// The backend on Win32 itself (USER32 and COMCTL32): the operations of backend.h on real
// dialogs built by the dialog manager from the templates embedded in the program. Each dialog's
// window procedure is replaced by one that hands every message to the class library's sink; what
// the sink leaves to the system goes to the dialog class's own procedure. The keyboard interface
// (Enter, Esc, Tab, mnemonics), painting, the system menu and the message box are the system's.
#include "win32_handles.h"  // windows.h, which the other system headers need first

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

using win32::HandleOf;
using win32::NativeOf;
using win32::Utf8;
using win32::Wide;

// What the backend keeps of one of its dialogs, from its creation to its WM_NCDESTROY.
struct Dialog {
  WNDPROC original = nullptr;  // the dialog class's procedure: the default processing
  backend::MessageSink* sink = nullptr;
  bool inModalLoop = false;
  bool endRequested = false;
  PAINTSTRUCT paint{};  // between BeginPaint and EndPaint
};

// One thread runs every window, so a plain table is enough.
std::map<HWND, Dialog>& Dialogs() {
  static std::map<HWND, Dialog> dialogs;
  return dialogs;
}

Dialog* Find(HWND window) {
  const auto it = Dialogs().find(window);
  return it != Dialogs().end() ? &it->second : nullptr;
}

HINSTANCE ProgramModule() {
  return GetModuleHandleW(nullptr);
}

bool IsEdit(HWND control) {
  wchar_t name[16] = {};
  GetClassNameW(control, name, static_cast<int>(std::size(name)));
  return lstrcmpiW(name, L"Edit") == 0;
}

// The dialog manager's procedure: it handles nothing itself, so every message takes the dialog
// class's default processing. WM_INITDIALOG returns FALSE because the class library sets the
// initial focus itself, after its OnInitDialog.
INT_PTR CALLBACK NoDialogProcedure(HWND, UINT, WPARAM, LPARAM) {
  return FALSE;
}

// The dialog's window procedure once it is built: every message goes to the class library.
LRESULT CALLBACK DialogWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Dialog* dialog = Find(window);
  if (dialog == nullptr) {
    return DefWindowProcW(window, message, wParam, lParam);
  }
  backend::MessageSink& sink = *dialog->sink;
  const LRESULT result = sink.Deliver(message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    // The last message: the window goes back to its class's procedure and the backend forgets it.
    if ((dialog = Find(window)) != nullptr) {
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(dialog->original));
      Dialogs().erase(window);
    }
  }
  return result;
}

// The embedded template of a dialog, copied so that its visible style can be cleared: a dialog
// shows only once the class library has initialised it.
std::vector<DWORD> TemplateCopy(const res::DialogTemplate& dialog) {
  const HINSTANCE module = ProgramModule();
  HRSRC found = FindResourceExW(module, MAKEINTRESOURCEW(5) /* RT_DIALOG */,
                                MAKEINTRESOURCEW(dialog.id), dialog.language);
  HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
  const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (data == nullptr) {
    std::fprintf(stderr, "the program's module has no dialog template %d in language %u\n",
                 dialog.id, static_cast<unsigned>(dialog.language));
    std::exit(EXIT_FAILURE);
  }
  const DWORD bytes = SizeofResource(module, found);
  std::vector<DWORD> copy((bytes + sizeof(DWORD) - 1) / sizeof(DWORD));
  CopyMemory(copy.data(), data, bytes);
  // An extended template starts with version 1 and signature 0xFFFF; its style follows the help
  // identifier and the extended style. A classic template starts with its style.
  const auto* words = reinterpret_cast<const WORD*>(copy.data());
  DWORD& style = (words[0] == 1 && words[1] == 0xFFFF) ? copy[3] : copy[0];
  style &= ~static_cast<DWORD>(WS_VISIBLE);
  return copy;
}

}  // namespace

namespace backend {

bool Start(int, char**) {
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  return true;
}

void Stop() {}

int RunMessageLoop() {
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
}

WindowObject* CreateDialogWindow(const res::ResourceModule&, const res::DialogTemplate& dialog,
                                 WindowObject* owner, MessageSink& sink) {
  const std::vector<DWORD> copy = TemplateCopy(dialog);
  HWND window =
      CreateDialogIndirectParamW(ProgramModule(), reinterpret_cast<LPCDLGTEMPLATEW>(copy.data()),
                                 NativeOf(owner), NoDialogProcedure, 0);
  if (window == nullptr) {
    std::fprintf(stderr, "dialog %d could not be built (error %lu)\n", dialog.id, GetLastError());
    std::exit(EXIT_FAILURE);
  }
  Dialog& state = Dialogs()[window];
  state.sink = &sink;
  state.original = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DialogWindowProcedure)));
  return HandleOf(window);
}

void DestroyDialogWindow(WindowObject* window) {
  DestroyWindow(NativeOf(window));
}

void ShowDialogWindow(WindowObject* window) {
  ShowWindow(NativeOf(window), SW_SHOW);
}

void RunModalLoop(WindowObject* window) {
  HWND dialog = NativeOf(window);
  Dialog* state = Find(dialog);
  if (state == nullptr) {
    return;
  }
  // The owner takes no input while the dialog runs; it is given back before the dialog hides, so
  // that the system hands activation back to it.
  HWND owner = GetWindow(dialog, GW_OWNER);
  const bool disabledOwner = owner != nullptr && IsWindowEnabled(owner) != FALSE;
  if (disabledOwner) {
    EnableWindow(owner, FALSE);
  }
  state->inModalLoop = true;
  state->endRequested = false;
  ShowWindow(dialog, SW_SHOW);
  MSG msg;
  while ((state = Find(dialog)) != nullptr && !state->endRequested) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      PostQuitMessage(static_cast<int>(msg.wParam));  // for the loop that runs outside this one
      break;
    }
    if (got < 0) {
      break;
    }
    if (IsDialogMessageW(dialog, &msg) == FALSE) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  if (state != nullptr) {
    state->inModalLoop = false;
  }
  if (disabledOwner) {
    EnableWindow(owner, TRUE);
  }
  if (IsWindow(dialog) != FALSE) {
    ShowWindow(dialog, SW_HIDE);
  }
}

void EndModalLoop(WindowObject* window) {
  HWND dialog = NativeOf(window);
  Dialog* state = Find(dialog);
  if (state != nullptr && state->inModalLoop) {
    state->endRequested = true;
    // Wakes the loop if the end came from a message sent while it waited.
    PostMessageW(dialog, WM_NULL, 0, 0);
  } else {
    ShowWindow(dialog, SW_HIDE);
  }
}

void ActivateWindow(WindowObject* window) {
  SetActiveWindow(NativeOf(window));
}

std::intptr_t DefaultProcessing(WindowObject* window, unsigned message, std::uintptr_t wParam,
                                std::intptr_t lParam) {
  HWND native = NativeOf(window);
  if (const Dialog* dialog = Find(native)) {
    return CallWindowProcW(dialog->original, native, message, wParam, lParam);
  }
  return DefWindowProcW(native, message, wParam, lParam);
}

WindowObject* Control(WindowObject* window, int id) {
  return HandleOf(GetDlgItem(NativeOf(window), id));
}

WindowObject* FirstTabStop(WindowObject* window) {
  // Children are in template order.
  for (HWND child = GetWindow(NativeOf(window), GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if ((GetWindowLongPtrW(child, GWL_STYLE) & WS_TABSTOP) != 0) {
      return HandleOf(child);
    }
  }
  return nullptr;
}

std::string ControlText(WindowObject* control) {
  HWND native = NativeOf(control);
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(native)) + 1, L'\0');
  const int length = GetWindowTextW(native, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<std::size_t>(length));
  return Utf8(text);
}

void SetControlText(WindowObject* control, std::string_view text) {
  HWND native = NativeOf(control);
  // A focused edit whose whole text is selected, as a refused read leaves it (an empty one
  // included), stays so with its new text: what is typed next replaces the text instead of
  // adding to it. WM_SETTEXT alone would leave the caret at the start and nothing selected.
  bool wholeSelected = false;
  if (IsEdit(native) && GetFocus() == native) {
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(native, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    wholeSelected = start == 0 && end == static_cast<DWORD>(GetWindowTextLengthW(native));
  }
  const std::wstring wide = Wide(text);
  SendMessageW(native, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()));
  if (wholeSelected) {
    SendMessageW(native, EM_SETSEL, 0, -1);
  }
}

void FocusAndSelect(WindowObject* control) {
  HWND native = NativeOf(control);
  HWND parent = GetParent(native);
  if (parent != nullptr && (GetWindowLongPtrW(native, GWL_STYLE) & WS_CHILD) != 0) {
    // Through the dialog manager, so that the default button follows the focus.
    SendMessageW(parent, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(native), TRUE);
  } else {
    SetFocus(native);
  }
  if (IsEdit(native)) {
    SendMessageW(native, EM_SETSEL, 0, -1);
  }
}

bool IsMinimised(WindowObject* window) {
  return IsIconic(NativeOf(window)) != FALSE;
}

Size ClientSize(WindowObject* window) {
  RECT rect{};
  GetClientRect(NativeOf(window), &rect);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

void ShowWarning(WindowObject* owner, std::string_view caption, std::string_view text) {
  MessageBoxW(NativeOf(owner), Wide(text).c_str(), Wide(caption).c_str(),
              MB_OK | MB_ICONEXCLAMATION);
}

MenuObject* SystemMenu(WindowObject* window) {
  return HandleOf(GetSystemMenu(NativeOf(window), FALSE));
}

void AppendSeparator(MenuObject* menu) {
  AppendMenuW(NativeOf(menu), MF_SEPARATOR, 0, nullptr);
}

void AppendItem(MenuObject* menu, std::uintptr_t id, std::string_view text) {
  AppendMenuW(NativeOf(menu), MF_STRING, id, Wide(text).c_str());
}

const IconObject* LoadIconGroup(const res::IconGroup& group) {
  // A shared icon: the system keeps one per module and identifier, and it is never destroyed.
  return HandleOf(LoadIconW(ProgramModule(), MAKEINTRESOURCEW(group.id)));
}

int SystemMetric(int index) {
  return GetSystemMetrics(index);
}

PaintObject* BeginPaint(WindowObject* window) {
  HWND native = NativeOf(window);
  Dialog* dialog = Find(native);
  if (dialog == nullptr) {
    return nullptr;
  }
  return HandleOf(::BeginPaint(native, &dialog->paint));
}

void EndPaint(WindowObject* window, PaintObject*) {
  HWND native = NativeOf(window);
  if (Dialog* dialog = Find(native)) {
    ::EndPaint(native, &dialog->paint);
    dialog->paint = PAINTSTRUCT{};
  }
}

bool DrawIcon(PaintObject* paint, int x, int y, const IconObject* icon) {
  return ::DrawIcon(NativeOf(paint), x, y, NativeOf(icon)) != FALSE;
}

}  // namespace backend
