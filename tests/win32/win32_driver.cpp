// The driver's side that sees windows.h: every call here is the real Win32 API.
#include "win32_driver.h"

#include "platform/backends/win32/win32_handles.h"

#include <algorithm>
#include <cstring>

namespace driver {

namespace {

using win32::HandleOf;

HWND H(Window window) {
  return win32::NativeOf(window);
}

using win32::Utf8;
using win32::Wide;

LONG_PTR StyleOf(Window window) {
  return GetWindowLongPtrW(H(window), GWL_STYLE);
}

bool IsDialogBox(HWND window) {
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  return std::wcscmp(name, L"#32770") == 0;
}

WPARAM VirtualKeyOf(Key key) {
  return static_cast<WPARAM>(key);
}

}  // namespace

// ---- Reading windows

std::string TextOf(Window window) {
  // Sent rather than GetWindowText, which reads only the caption stored for a window of another
  // process; an edit keeps its own text.
  const auto length = static_cast<std::size_t>(SendMessageW(H(window), WM_GETTEXTLENGTH, 0, 0));
  std::wstring text(length + 1, L'\0');
  const auto copied = static_cast<std::size_t>(
      SendMessageW(H(window), WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data())));
  text.resize(std::min(copied, length));
  return Utf8(text);
}

std::string ClassOf(Window window) {
  wchar_t name[64] = {};
  const int length = GetClassNameW(H(window), name, 64);
  return Utf8(std::wstring_view(name, static_cast<std::size_t>(std::max(length, 0))));
}

bool Exists(Window window) {
  return IsWindow(H(window)) != FALSE;
}

Window Child(Window dialog, int id) {
  return HandleOf(GetDlgItem(H(dialog), id));
}

int IdOf(Window control) {
  return GetDlgCtrlID(H(control));
}

Window OwnerOf(Window window) {
  return HandleOf(GetWindow(H(window), GW_OWNER));
}

bool IsEnabled(Window window) {
  return IsWindowEnabled(H(window)) != FALSE;
}

bool IsVisible(Window window) {
  return IsWindowVisible(H(window)) != FALSE;
}

ScreenRect FrameOf(Window window) {
  RECT rect{};
  GetWindowRect(H(window), &rect);
  return {rect.left, rect.top, rect.right, rect.bottom};
}

ScreenRect WorkAreaOf(Window window) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  GetMonitorInfoW(MonitorFromWindow(H(window), MONITOR_DEFAULTTONEAREST), &monitor);
  return {monitor.rcWork.left, monitor.rcWork.top, monitor.rcWork.right, monitor.rcWork.bottom};
}

Window FocusOf(Window window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  const DWORD thread = GetWindowThreadProcessId(H(window), nullptr);
  return GetGUIThreadInfo(thread, &info) ? HandleOf(info.hwndFocus) : nullptr;
}

Window RootOf(Window window) {
  return HandleOf(GetAncestor(H(window), GA_ROOT));
}

Selection SelectionOf(Window edit) {
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(H(edit), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  return {static_cast<int>(start), static_cast<int>(end)};
}

bool TakesOnlyDigits(Window edit) {
  return (StyleOf(edit) & ES_NUMBER) != 0;
}

bool IsReadOnly(Window edit) {
  return (StyleOf(edit) & ES_READONLY) != 0;
}

bool IsTabStop(Window control) {
  return (StyleOf(control) & WS_TABSTOP) != 0;
}

bool IsDefaultPushButton(Window button) {
  return (StyleOf(button) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

bool ShowsAmpersands(Window text) {
  return (StyleOf(text) & SS_NOPREFIX) != 0;
}

int DefaultIdOf(Window dialog) {
  const auto result = static_cast<DWORD>(SendMessageW(H(dialog), DM_GETDEFID, 0, 0));
  return HIWORD(result) == DC_HASDEFID ? LOWORD(result) : 0;
}

Icon WindowIcon(Window window, bool big) {
  return HandleOf(
      reinterpret_cast<HICON>(SendMessageW(H(window), WM_GETICON, big ? ICON_BIG : ICON_SMALL, 0)));
}

Icon IconShownBy(Window iconControl) {
  return HandleOf(reinterpret_cast<HICON>(SendMessageW(H(iconControl), STM_GETICON, 0, 0)));
}

Icon ProgramIcon(int resourceId) {
  return HandleOf(
      LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(static_cast<WORD>(resourceId))));
}

Icon WarningIcon() {
  return HandleOf(LoadIconW(nullptr, IDI_EXCLAMATION));
}

std::vector<MenuItem> SystemMenuItems(Window window) {
  std::vector<MenuItem> items;
  HMENU menu = GetSystemMenu(H(window), FALSE);
  const int count = menu != nullptr ? GetMenuItemCount(menu) : 0;
  for (int i = 0; i < count; ++i) {
    const auto position = static_cast<UINT>(i);
    MenuItem item;
    item.separator = (GetMenuState(menu, position, MF_BYPOSITION) & MF_SEPARATOR) != 0;
    item.id = GetMenuItemID(menu, i);
    wchar_t text[256] = {};
    const int length = GetMenuStringW(menu, position, text, 256, MF_BYPOSITION);
    item.text = Utf8(std::wstring_view(text, static_cast<std::size_t>(std::max(length, 0))));
    items.push_back(item);
  }
  return items;
}

// ---- Acting on windows of this thread

std::intptr_t Send(Window window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  return SendMessageW(H(window), message, wParam, lParam);
}

void Post(Window window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  PostMessageW(H(window), message, wParam, lParam);
}

void SendSystemCommand(Window window, unsigned command) {
  SendMessageW(H(window), WM_SYSCOMMAND, command, 0);
}

void PostClick(Window button) {
  PostMessageW(H(button), BM_CLICK, 0, 0);
}

void PostChars(Window edit, std::string_view chars) {
  for (const wchar_t c : Wide(chars)) {
    PostMessageW(H(edit), WM_CHAR, static_cast<WPARAM>(c), 1);
  }
}

void SetText(Window window, std::string_view utf8) {
  const std::wstring text = Wide(utf8);
  SendMessageW(H(window), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void Focus(Window control) {
  // As the dialog manager moves the focus: a push button that takes it becomes the default.
  SendMessageW(GetAncestor(H(control), GA_ROOT), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control),
               TRUE);
}

void SelectAll(Window edit) {
  SendMessageW(H(edit), EM_SETSEL, 0, -1);
}

bool Paste(Window edit, std::string_view utf8) {
  const std::wstring text = Wide(utf8);
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (memory == nullptr) {
    return false;
  }
  std::memcpy(GlobalLock(memory), text.c_str(), bytes);
  GlobalUnlock(memory);
  if (!OpenClipboard(GetAncestor(H(edit), GA_ROOT))) {
    GlobalFree(memory);
    return false;
  }
  EmptyClipboard();
  const bool set = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
  CloseClipboard();
  if (!set) {
    GlobalFree(memory);
    return false;
  }
  SelectAll(edit);
  SendMessageW(H(edit), WM_PASTE, 0, 0);
  return true;
}

void TypeChars(Window edit, std::string_view chars) {
  PostChars(edit, chars);
  Pump();
}

void Click(Window button) {
  SendMessageW(H(button), BM_CLICK, 0, 0);
}

void PostKey(Window target, Key key, With with) {
  const WPARAM virtualKey = VirtualKeyOf(key);
  const auto scanCode = static_cast<LPARAM>(MapVirtualKeyW(static_cast<UINT>(virtualKey), 0));
  const bool alt = with == With::Alt;
  const LPARAM down = 1 | (scanCode << 16) | (alt ? LPARAM{1} << 29 : 0);
  const LPARAM up = down | (LPARAM{1} << 30) | static_cast<LPARAM>(0x80000000U);
  PostMessageW(H(target), alt ? WM_SYSKEYDOWN : WM_KEYDOWN, virtualKey, down);
  PostMessageW(H(target), alt ? WM_SYSKEYUP : WM_KEYUP, virtualKey, up);
}

void PressKey(Window target, Key key, With with) {
  PostKey(target, key, with);
  Pump();
}

void PressKeyThroughInput(Key key) {
  INPUT inputs[2] = {};
  for (INPUT& input : inputs) {
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = static_cast<WORD>(VirtualKeyOf(key));
  }
  inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, inputs, sizeof(INPUT));
  // The input reaches the queue a moment later; pump until it has been handled.
  for (int i = 0; i < 20; ++i) {
    Sleep(10);
    Pump();
  }
}

void DiscardKeys() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
  }
}

void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    HWND root = msg.hwnd != nullptr ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
    if (root != nullptr && IsDialogBox(root) && IsDialogMessageW(root, &msg)) {
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// ---- Modal boxes

BoxSeen Describe(Window box) {
  BoxSeen seen;
  seen.box = box;
  seen.caption = TextOf(box);
  for (HWND native = GetWindow(H(box), GW_CHILD); native != nullptr;
       native = GetWindow(native, GW_HWNDNEXT)) {
    Window child = HandleOf(native);
    if (ClassOf(child) != "Static") {
      continue;
    }
    if ((StyleOf(child) & SS_TYPEMASK) == SS_ICON) {
      if (seen.icon == nullptr) {
        seen.icon = IconShownBy(child);
      }
    } else if (seen.text.empty() && !TextOf(child).empty()) {
      seen.text = TextOf(child);
      seen.textShowsAmpersands = ShowsAmpersands(child);
    }
  }
  seen.defaultId = DefaultIdOf(box);
  if (Window button = Child(box, seen.defaultId)) {
    seen.defaultText = TextOf(button);
    seen.defaultIsDefaultPushButton = IsDefaultPushButton(button);
  }
  seen.owner = OwnerOf(box);
  seen.ownerEnabled = seen.owner != nullptr && IsEnabled(seen.owner);
  RECT frame{};
  RECT ownerFrame{};
  if (seen.owner != nullptr && GetWindowRect(H(box), &frame) != FALSE &&
      GetWindowRect(H(seen.owner), &ownerFrame) != FALSE) {
    seen.offsetFromOwnerCentreX =
        (frame.left + frame.right - ownerFrame.left - ownerFrame.right) / 2;
    seen.offsetFromOwnerCentreY =
        (frame.top + frame.bottom - ownerFrame.top - ownerFrame.bottom) / 2;
  }
  return seen;
}

struct BoxWatcher::State {
  Closing closing;
  std::vector<HWND> before;   // dialogs already open when the watcher started
  std::vector<HWND> handled;  // boxes recorded and told to close
  std::vector<BoxSeen> seen;
  UINT_PTR timer = 0;
};

namespace {

BoxWatcher::State* g_watcher = nullptr;

BOOL CALLBACK CollectVisibleDialog(HWND window, LPARAM list) {
  if (IsWindowVisible(window) && IsDialogBox(window)) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
  }
  return TRUE;
}

std::vector<HWND> VisibleDialogsOfThisThread() {
  std::vector<HWND> dialogs;
  EnumThreadWindows(GetCurrentThreadId(), CollectVisibleDialog, reinterpret_cast<LPARAM>(&dialogs));
  return dialogs;
}

bool Contains(const std::vector<HWND>& windows, HWND window) {
  return std::find(windows.begin(), windows.end(), window) != windows.end();
}

void Close(HWND box, Closing closing) {
  switch (closing) {
    case Closing::Ok:
      PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
      break;
    case Closing::Enter:
    case Closing::Escape: {
      HWND focus = GetFocus();
      PostKey(HandleOf(focus != nullptr && IsChild(box, focus) ? focus : box),
              closing == Closing::Enter ? Key::Return : Key::Escape);
      break;
    }
    case Closing::CloseCommand:
      PostMessageW(box, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
  }
}

void CALLBACK WatchTick(HWND, UINT, UINT_PTR, DWORD) {
  BoxWatcher::State* state = g_watcher;
  if (state == nullptr) {
    return;
  }
  for (HWND box : VisibleDialogsOfThisThread()) {
    if (Contains(state->before, box) || Contains(state->handled, box)) {
      continue;
    }
    state->handled.push_back(box);
    state->seen.push_back(Describe(HandleOf(box)));
    Close(box, state->closing);
  }
}

}  // namespace

BoxWatcher::BoxWatcher(Closing closing) : m_state(std::make_unique<State>()) {
  m_state->closing = closing;
  m_state->before = VisibleDialogsOfThisThread();
  m_state->timer = SetTimer(nullptr, 0, 10, WatchTick);
  g_watcher = m_state.get();
}

BoxWatcher::~BoxWatcher() {
  KillTimer(nullptr, m_state->timer);
  g_watcher = nullptr;
}

const std::vector<BoxSeen>& BoxWatcher::Seen() const {
  return m_state->seen;
}

// ---- The program in a child process

ChildProgram::ChildProgram(const std::string& commandLine) {
  std::wstring line = Wide(commandLine);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                     &info)) {
    CloseHandle(info.hThread);
    m_process = info.hProcess;
    m_threadId = info.dwThreadId;
  }
}

ChildProgram::~ChildProgram() {
  if (m_process != nullptr) {
    if (Running()) {
      TerminateProcess(m_process, 255);
      WaitForSingleObject(m_process, 5000);
    }
    CloseHandle(m_process);
  }
}

namespace {

// A visible dialog with a given caption, other than one already known.
struct DialogSearch {
  std::string caption;
  HWND otherThan;
  HWND found = nullptr;
};

BOOL CALLBACK MatchDialog(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<DialogSearch*>(param);
  if (window != search->otherThan && IsWindowVisible(window) && IsDialogBox(window) &&
      TextOf(HandleOf(window)) == search->caption) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

Window ChildProgram::WaitForDialog(std::string_view caption, Window otherThan) {
  if (m_process == nullptr) {
    return nullptr;
  }
  DialogSearch search{std::string(caption), H(otherThan)};
  WaitUntil([&] {
    EnumThreadWindows(m_threadId, MatchDialog, reinterpret_cast<LPARAM>(&search));
    return search.found != nullptr;
  });
  return HandleOf(search.found);
}

bool ChildProgram::Running() const {
  return m_process != nullptr && WaitForSingleObject(m_process, 0) == WAIT_TIMEOUT;
}

std::optional<unsigned long> ChildProgram::WaitForExit() {
  if (m_process == nullptr || !WaitUntil([this] { return !Running(); })) {
    return std::nullopt;
  }
  DWORD status = 0;
  GetExitCodeProcess(m_process, &status);
  return status;
}

bool WaitStep(int& stepsLeft) {
  if (stepsLeft-- <= 0) {
    return false;
  }
  Pump();
  Sleep(10);
  return true;
}

}  // namespace driver
