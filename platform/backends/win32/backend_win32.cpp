// The backend on Win32 itself (USER32, COMCTL32): the seam's hooks on real dialogs built by the
// system's dialog manager from the templates embedded in the program. Each dialog's window
// procedure is replaced by one that hands every message to the class library's sink; what the sink
// leaves to the system goes to the dialog class's own procedure.
//
// Implements, passed to the system: every hook but three, and nativeDialogManager, since the
// system has a dialog manager of its own: the keyboard interface (Enter, Esc, Tab, mnemonics, the
// number style), the default button, the system menu's own items, the icons a window shows and the
// default processing of messages are the system's, and the class library's dialog manager stays
// out of the way. Painting, the message box and the program's resources (templates, icons) are the
// system's too. Leaves: showAsDefault, showIcons and eraseBackground, which only the class
// library's dialog manager calls. The backend itself only moves windows where the class library
// places them.
#include "platform/backends/win32/win32_handles.h"  // windows.h, which the other system headers need first

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The seam speaks Win32's numbers, so that messages pass through unchanged.
static_assert(seam::message::kPaint == WM_PAINT);
static_assert(seam::message::kClose == WM_CLOSE);
static_assert(seam::message::kIconEraseBackground == WM_ICONERASEBKGND);
static_assert(seam::message::kQueryDragIcon == WM_QUERYDRAGICON);
static_assert(seam::message::kHelp == WM_HELP);
static_assert(seam::message::kSetIcon == WM_SETICON);
static_assert(seam::message::kCommand == WM_COMMAND);
static_assert(seam::message::kSysCommand == WM_SYSCOMMAND);
static_assert(seam::message::kSetFocus == WM_SETFOCUS);
static_assert(seam::message::kKeyDown == WM_KEYDOWN && seam::message::kChar == WM_CHAR);
static_assert(seam::key::kTab == VK_TAB && seam::key::kEnter == VK_RETURN &&
              seam::key::kEscape == VK_ESCAPE && seam::key::kBackspace == VK_BACK &&
              seam::key::kF1 == VK_F1 && seam::key::kF4 == VK_F4 && seam::key::kSpace == VK_SPACE &&
              seam::key::kMenu == VK_APPS && seam::key::kF10 == VK_F10);
static_assert(seam::kButtonClicked == BN_CLICKED);
static_assert(seam::kSystemClose == SC_CLOSE);
static_assert(seam::kIconSmall == ICON_SMALL && seam::kIconBig == ICON_BIG);
static_assert(seam::kMetricIconWidth == SM_CXICON && seam::kMetricIconHeight == SM_CYICON);

namespace {

using win32::HandleOf;
using win32::NativeOf;
using win32::Utf8;
using win32::Wide;

// What the backend keeps of one of its dialogs, from its creation to its WM_NCDESTROY.
struct Dialog {
  WNDPROC original = nullptr;  // the dialog class's procedure: the default processing
  seam::MessageSink* sink = nullptr;
  bool inModalLoop = false;
  bool endRequested = false;
  PAINTSTRUCT paint{};  // between BeginPaint and EndPaint
};

// One thread runs every window, so a plain table is enough.
std::map<HWND, Dialog>& Dialogs() {
  static std::map<HWND, Dialog> dialogs;
  return dialogs;
}

Dialog* DialogOf(HWND window) {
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
  Dialog* dialog = DialogOf(window);
  if (dialog == nullptr) {
    return DefWindowProcW(window, message, wParam, lParam);
  }
  seam::MessageSink& sink = *dialog->sink;
  const LRESULT result = sink.Deliver(message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    // The last message: the window goes back to its class's procedure and the backend forgets it.
    if ((dialog = DialogOf(window)) != nullptr) {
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

// ---- The dialog font at the system's DPI
//
// The dialog manager lays a dialog out in its template's font at the system's DPI. The templates
// name "MS Sans Serif", a bitmap font drawn for 96 and 120 DPI: above those the system has no
// size of it as large as the template asks (the dialog would stay at a smaller DPI's size), and
// where it is missing a substitute with wider text takes its place. So the template's copy names
// instead, where the template's face is not there at its size, "Microsoft Sans Serif", the
// TrueType face Windows keeps as its scalable equivalent (the same widths; the face "MS Shell Dlg"
// stands for in Windows' own dialogs), and where that is missing too, "MS Shell Dlg", the system's
// dialog font. Where the face chosen has wider text for its dialog units than the template was
// drawn for, the copy's horizontal coordinates widen as the class library widens the units to fit
// every text to its control (MessageSink::Units), since the system's unit is the font's own.

int SystemDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi;
}

// A face at a template's point size at the DPI, in a screen DC while it lives.
class MeasuringFont {
 public:
  MeasuringFont(std::wstring_view face, int pointSize, int dpi) : m_dc(GetDC(nullptr)) {
    LOGFONTW font{};
    font.lfHeight = -MulDiv(pointSize, dpi, 72);
    font.lfCharSet = DEFAULT_CHARSET;
    face.copy(font.lfFaceName, std::min<std::size_t>(face.size(), LF_FACESIZE - 1));
    m_font = CreateFontIndirectW(&font);
    m_previous = SelectObject(m_dc, m_font);
    m_emHeight = -font.lfHeight;
  }
  ~MeasuringFont() {
    SelectObject(m_dc, m_previous);
    DeleteObject(m_font);
    ReleaseDC(nullptr, m_dc);
  }
  MeasuringFont(const MeasuringFont&) = delete;
  MeasuringFont& operator=(const MeasuringFont&) = delete;

  // Whether the system gave the face itself (not a substitute) at the size asked, not a bitmap
  // font's nearest smaller size.
  bool IsFaceAtSize(std::wstring_view face) const {
    wchar_t given[LF_FACESIZE] = {};
    GetTextFaceW(m_dc, LF_FACESIZE, given);
    TEXTMETRICW metrics{};
    GetTextMetricsW(m_dc, &metrics);
    return CompareStringOrdinal(given, -1, face.data(), static_cast<int>(face.size()), TRUE) ==
               CSTR_EQUAL &&
           std::abs(metrics.tmHeight - metrics.tmInternalLeading - m_emHeight) <= 1;
  }
  // The horizontal dialog base unit the dialog manager takes from the font: its average character
  // width over the 52 letters, rounded.
  int BaseX() const {
    SIZE letters{};
    GetTextExtentPoint32W(m_dc, L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52,
                          &letters);
    return (letters.cx / 26 + 1) / 2;
  }
  int EmHeight() const { return m_emHeight; }
  int Width(std::wstring_view text) const {
    SIZE size{};
    GetTextExtentPoint32W(m_dc, text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
  }

 private:
  HDC m_dc;
  HFONT m_font = nullptr;
  HGDIOBJ m_previous = nullptr;
  int m_emHeight = 0;
};

std::wstring DialogFace(const res::DialogTemplate& dialog, int dpi) {
  const std::wstring candidates[] = {win32::Wide(dialog.font.face), L"Microsoft Sans Serif"};
  for (const std::wstring& face : candidates) {
    if (MeasuringFont(face, dialog.font.pointSize, dpi).IsFaceAtSize(face)) {
      return face;
    }
  }
  return L"MS Shell Dlg";
}

// The face as the class library measures a template's texts with, to fit its dialog units: the
// alphabet's width is the one the system's base unit stands for, so that the units start at the
// system's. The copy's coordinates widen by any fraction, not by whole pixels of the unit, so the
// measure counts eighths of a pixel as its device pixels, for the unit to widen in steps as fine.
class FaceMeasure final : public seam::TextMeasure {
 public:
  explicit FaceMeasure(const MeasuringFont& font) : m_font(font), m_baseX(font.BaseX()) {}
  double AlphabetWidth() const override { return 52.0 * m_baseX * kSteps; }
  double Height() const override { return m_font.EmHeight(); }
  double PixelRatio() const override { return kSteps; }
  int Width(std::string_view line) const override { return m_font.Width(win32::Wide(line)); }
  int AverageCharWidth() const override { return m_baseX; }

 private:
  static constexpr double kSteps = 8;
  const MeasuringFont& m_font;
  int m_baseX;
};

// How much wider than its template the dialog must be for each text to fit its control, in the
// face at the DPI: the horizontal unit the sink fits to the face over the system's (1 when all
// fit as they are).
double WideningFor(const res::DialogTemplate& dialog, const std::wstring& face, int dpi,
                   seam::MessageSink& sink) {
  const MeasuringFont font(face, dialog.font.pointSize, dpi);
  const int baseX = font.BaseX();
  if (baseX <= 0) {
    return 1.0;
  }
  return std::max(1.0, sink.Units(dialog, FaceMeasure(font)).x / baseX);
}

// Reads and writes a dialog template word by word: the fixed fields, the variable-length names
// (a string, an ordinal or nothing) and the DWORD alignment of each item.
class TemplateRewriter {
 public:
  explicit TemplateRewriter(const std::vector<DWORD>& words)
      : m_in(reinterpret_cast<const WORD*>(words.data())), m_size(words.size() * 2) {}

  WORD Peek(std::size_t offset = 0) const {
    return m_at + offset < m_size ? m_in[m_at + offset] : 0;
  }
  void Copy(std::size_t words) {
    for (std::size_t i = 0; i < words; ++i) {
      m_out.push_back(Peek());
      ++m_at;
    }
  }
  // A coordinate (short), scaled by the widening.
  void CopyScaled(double widening) {
    const auto value = static_cast<short>(Peek());
    m_out.push_back(static_cast<WORD>(static_cast<short>(std::lround(value * widening))));
    ++m_at;
  }
  // x and cx of an x, y, cx, cy rectangle widened about the left edge, rounded outwards so that
  // the control is never narrower than widened.
  void CopyRect(double widening) {
    const auto x = static_cast<short>(Peek());
    const auto cx = static_cast<short>(Peek(2));
    const auto left = static_cast<long>(std::floor(x * widening));
    const auto right = static_cast<long>(std::ceil((x + cx) * widening));
    m_out.push_back(static_cast<WORD>(static_cast<short>(left)));
    m_out.push_back(Peek(1));
    m_out.push_back(static_cast<WORD>(static_cast<short>(right - left)));
    m_out.push_back(Peek(3));
    m_at += 4;
  }
  void CopyName() {
    if (Peek() == 0xFFFF) {
      Copy(2);
    } else {
      while (m_at < m_size && Peek() != 0) {
        Copy(1);
      }
      Copy(1);
    }
  }
  void SkipName() {
    while (m_at < m_size && Peek() != 0) {
      ++m_at;
    }
    ++m_at;
  }
  void Write(std::wstring_view text) {
    m_out.insert(m_out.end(), text.begin(), text.end());
    m_out.push_back(0);
  }
  void Align() {
    m_at += m_at % 2;
    if (m_out.size() % 2 != 0) {
      m_out.push_back(0);
    }
  }
  std::vector<DWORD> Result() const {
    std::vector<DWORD> result((m_out.size() + 1) / 2);
    CopyMemory(result.data(), m_out.data(), m_out.size() * sizeof(WORD));
    return result;
  }

 private:
  const WORD* m_in;
  std::size_t m_size;
  std::size_t m_at = 0;
  std::vector<WORD> m_out;
};

// The template with its font's face replaced and its horizontal coordinates widened.
std::vector<DWORD> Rewritten(const std::vector<DWORD>& words, std::wstring_view face,
                             double widening) {
  TemplateRewriter t(words);
  const bool extended = t.Peek(0) == 1 && t.Peek(1) == 0xFFFF;
  const std::size_t items = t.Peek(extended ? 8 : 4);
  t.Copy(extended ? 9 : 5);  // up to the dialog's rectangle
  t.Copy(2);                 // x, y: the dialog's origin stays
  t.CopyScaled(widening);    // cx
  t.Copy(1);                 // cy
  t.CopyName();              // menu
  t.CopyName();              // window class
  t.CopyName();              // caption
  t.Copy(extended ? 3 : 1);  // point size (and weight, italic, character set)
  t.SkipName();
  t.Write(face);
  for (std::size_t item = 0; item < items; ++item) {
    t.Align();
    t.Copy(extended ? 6 : 4);  // help identifier, extended style, style
    t.CopyRect(widening);
    t.Copy(extended ? 2 : 1);  // the identifier
    t.CopyName();              // class
    t.CopyName();              // text
    const std::size_t extraBytes = t.Peek();
    t.Copy(1 + (extraBytes + 1) / 2);
  }
  return t.Result();
}

// The template's copy as the dialog manager is to build it at the system's DPI.
std::vector<DWORD> FittedToDpi(std::vector<DWORD> copy, const res::DialogTemplate& dialog,
                               seam::MessageSink& sink) {
  const int dpi = SystemDpi();
  const std::wstring face = DialogFace(dialog, dpi);
  const double widening = WideningFor(dialog, face, dpi, sink);
  if (face == win32::Wide(dialog.font.face) && widening <= 1.0) {
    return copy;
  }
  return Rewritten(copy, face, widening);
}

seam::Rect SeamRect(const RECT& rect) {
  return {rect.left, rect.top, rect.right, rect.bottom};
}

// Moves a window about to be shown where its sink decides: a dialog's own, or for a message box
// its owner's.
void PlaceWindow(HWND window, seam::MessageSink& sink) {
  RECT frame{};
  GetWindowRect(window, &frame);
  seam::PlacementQuery query;
  query.frame = SeamRect(frame);
  HWND owner = GetWindow(window, GW_OWNER);
  if (owner != nullptr) {
    RECT ownerFrame{};
    GetWindowRect(owner, &ownerFrame);
    query.ownerFrame = SeamRect(ownerFrame);
  }
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  GetMonitorInfoW(MonitorFromWindow(owner != nullptr ? owner : window, MONITOR_DEFAULTTONEAREST),
                  &monitor);
  query.workArea = SeamRect(monitor.rcWork);
  if (owner == nullptr) {
    // A window of its own opens centred on the work area, as Qt opens a dialog without a parent:
    // the template's origin would put it in the screen's corner.
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    const RECT& area = monitor.rcWork;
    query.frame.left = area.left + (area.right - area.left - width) / 2;
    query.frame.top = area.top + (area.bottom - area.top - height) / 2;
    query.frame.right = query.frame.left + width;
    query.frame.bottom = query.frame.top + height;
  }
  const seam::Point place = sink.Place(query);
  SetWindowPos(window, nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// While a message box opens: the sink that places it, and the hook that sees it activate first.
seam::MessageSink* g_boxPlacer = nullptr;
HHOOK g_boxHook = nullptr;

LRESULT CALLBACK PlaceBoxHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE && g_boxPlacer != nullptr) {
    seam::MessageSink* placer = g_boxPlacer;
    g_boxPlacer = nullptr;
    PlaceWindow(reinterpret_cast<HWND>(wParam), *placer);
  }
  return CallNextHookEx(g_boxHook, code, wParam, lParam);
}

// The program's own resources are those embedded in the executable; the system builds dialogs
// from those alone.
bool IsProgramModule(const res::ResourceModule& module) {
  return &module == &res::ProgramResources();
}

using seam::MessageSink;

bool Start(int, char**) {
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  return true;
}

WindowObject* CreateDialogWindow(const res::ResourceModule& module,
                                 const res::DialogTemplate& dialog, WindowObject* owner,
                                 MessageSink& sink) {
  if (!IsProgramModule(module)) {
    std::fprintf(stderr, "dialog %d: only the program's own dialogs are embedded\n", dialog.id);
    std::exit(EXIT_FAILURE);
  }
  const std::vector<DWORD> copy = FittedToDpi(TemplateCopy(dialog), dialog, sink);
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
  HWND native = NativeOf(window);
  if (Dialog* state = DialogOf(native)) {
    PlaceWindow(native, *state->sink);
  }
  ShowWindow(native, SW_SHOW);
}

void RunModalLoop(WindowObject* window) {
  HWND dialog = NativeOf(window);
  Dialog* state = DialogOf(dialog);
  if (state == nullptr) {
    return;
  }
  // The owner takes no input while the dialog runs; it is given back before the dialog hides, so
  // that the system hands activation back to it.
  HWND owner = GetWindow(dialog, GW_OWNER);
  const bool ownerWasEnabled = owner != nullptr && IsWindowEnabled(owner) != FALSE;
  if (ownerWasEnabled) {
    EnableWindow(owner, FALSE);
  }
  state->inModalLoop = true;
  state->endRequested = false;
  PlaceWindow(dialog, *state->sink);
  ShowWindow(dialog, SW_SHOW);
  MSG msg;
  while ((state = DialogOf(dialog)) != nullptr && !state->endRequested) {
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
  if (ownerWasEnabled) {
    EnableWindow(owner, TRUE);
  }
  if (IsWindow(dialog) != FALSE) {
    ShowWindow(dialog, SW_HIDE);
  }
}

void EndModalLoop(WindowObject* window) {
  HWND dialog = NativeOf(window);
  Dialog* state = DialogOf(dialog);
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

std::intptr_t SystemDefault(WindowObject* window, unsigned message, std::uintptr_t wParam,
                            std::intptr_t lParam) {
  HWND native = NativeOf(window);
  if (const Dialog* dialog = DialogOf(native)) {
    return CallWindowProcW(dialog->original, native, message, wParam, lParam);
  }
  return DefWindowProcW(native, message, wParam, lParam);
}

WindowObject* Control(WindowObject* window, int id) {
  return HandleOf(GetDlgItem(NativeOf(window), id));
}

std::string ControlText(WindowObject* control) {
  HWND native = NativeOf(control);
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(native)) + 1, L'\0');
  const int length = GetWindowTextW(native, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<std::size_t>(length));
  return Utf8(text);
}

void SetControlText(WindowObject* control, std::string_view text) {
  const std::wstring wide = Wide(text);
  SendMessageW(NativeOf(control), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()));
}

WindowObject* FocusedControl(WindowObject* window) {
  HWND focus = GetFocus();
  return focus != nullptr && IsChild(NativeOf(window), focus) != FALSE ? HandleOf(focus) : nullptr;
}

void Focus(WindowObject* control) {
  HWND native = NativeOf(control);
  HWND parent = GetParent(native);
  if (parent != nullptr && (GetWindowLongPtrW(native, GWL_STYLE) & WS_CHILD) != 0) {
    // Through the dialog manager, so that the default button follows the focus.
    SendMessageW(parent, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(native), TRUE);
  } else {
    SetFocus(native);
  }
}

bool WholeTextSelected(WindowObject* control) {
  HWND native = NativeOf(control);
  if (!IsEdit(native)) {
    return false;
  }
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(native, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return start == 0 && end == static_cast<DWORD>(GetWindowTextLengthW(native));
}

void SelectAll(WindowObject* control) {
  HWND native = NativeOf(control);
  if (IsEdit(native)) {
    SendMessageW(native, EM_SETSEL, 0, -1);
  }
}

bool IsMinimised(WindowObject* window) {
  return IsIconic(NativeOf(window)) != FALSE;
}

seam::Size ClientSize(WindowObject* window) {
  RECT rect{};
  GetClientRect(NativeOf(window), &rect);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

void ShowWarning(WindowObject* owner, std::string_view caption, std::string_view text) {
  HWND native = NativeOf(owner);
  if (const Dialog* dialog = DialogOf(native)) {
    g_boxPlacer = dialog->sink;
    g_boxHook = SetWindowsHookExW(WH_CBT, PlaceBoxHook, nullptr, GetCurrentThreadId());
  }
  MessageBoxW(native, Wide(text).c_str(), Wide(caption).c_str(), MB_OK | MB_ICONEXCLAMATION);
  if (g_boxHook != nullptr) {
    UnhookWindowsHookEx(g_boxHook);
    g_boxHook = nullptr;
  }
  g_boxPlacer = nullptr;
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
  Dialog* dialog = DialogOf(native);
  if (dialog == nullptr) {
    return nullptr;
  }
  return HandleOf(::BeginPaint(native, &dialog->paint));
}

void EndPaint(WindowObject* window, PaintObject*) {
  HWND native = NativeOf(window);
  if (Dialog* dialog = DialogOf(native)) {
    ::EndPaint(native, &dialog->paint);
    dialog->paint = PAINTSTRUCT{};
  }
}

bool DrawIcon(PaintObject* paint, int x, int y, const IconObject* icon) {
  return ::DrawIcon(NativeOf(paint), x, y, NativeOf(icon)) != FALSE;
}

// The table, named here so that its names are this file's functions, not the seam's calls.
constexpr seam::Backend kWin32 = {
    .createDialogWindow = CreateDialogWindow,
    .destroyDialogWindow = DestroyDialogWindow,
    .showDialogWindow = ShowDialogWindow,
    .runModalLoop = RunModalLoop,
    .endModalLoop = EndModalLoop,
    .control = Control,
    .controlText = ControlText,
    .setControlText = SetControlText,
    .focusedControl = FocusedControl,
    .focus = Focus,
    .wholeTextSelected = WholeTextSelected,
    .selectAll = SelectAll,
    .systemMenu = SystemMenu,
    .appendSeparator = AppendSeparator,
    .appendItem = AppendItem,
    .loadIconGroup = LoadIconGroup,
    .showWarning = ShowWarning,
    .start = Start,
    .nativeDialogManager = SystemDefault,
    .activateWindow = ActivateWindow,
    .systemMetric = SystemMetric,
    .isMinimised = IsMinimised,
    .clientSize = ClientSize,
    .beginPaint = BeginPaint,
    .endPaint = EndPaint,
    .drawIcon = DrawIcon,
};

}  // namespace

const seam::Backend seam::kBackend = kWin32;
