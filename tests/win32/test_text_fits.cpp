// Every static text and button caption of the program's dialogs fits its control in the dialog's
// font: the text, laid out as the control lays it out (words wrapped or one line, & as a
// mnemonic or not), inside the control's client rectangle. The dialogs are made from the
// program's embedded templates by the system's dialog manager, with the program's manifest, so
// their font and layout are the program's: a font the system substitutes for the template's, or
// a control made too small, shows here as a failure rather than as a cut label on the screen.
//
// At 96 DPI, the system's own, in the test's process; at 192 DPI in a child process started while
// the user's LogPixels names 192 (Wine reads it as a process starts; the manifest's DPI awareness
// lets the dialogs scale to it).
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "res/resource.h"
#include "platform/backends/win32/windows_api.h"

#include <commctrl.h>

namespace {

constexpr int kDialogs[] = {IDD_QUELMIRE_DIALOG, IDD_ABOUTBOX};
constexpr char kChildOption[] = "--misfits-at-dpi=";

INT_PTR CALLBACK NoProcedure(HWND, UINT, WPARAM, LPARAM) {
  return FALSE;
}

std::wstring TextOf(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[32] = {};
  GetClassNameW(window, name, static_cast<int>(std::size(name)));
  return name;
}

// The DrawText flags that lay a control's text out as the control draws it; none for a control
// that shows no text of its own (an icon, a frame, an edit).
std::optional<UINT> TextLayout(HWND control) {
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(control, GWL_STYLE));
  const std::wstring name = ClassOf(control);
  if (lstrcmpiW(name.c_str(), L"Static") == 0) {
    const UINT prefix = (style & SS_NOPREFIX) != 0 ? DT_NOPREFIX : 0;
    switch (style & SS_TYPEMASK) {
      case SS_LEFT:
      case SS_CENTER:
      case SS_RIGHT:
        return DT_WORDBREAK | DT_EXPANDTABS | prefix;
      case SS_LEFTNOWORDWRAP:
      case SS_SIMPLE:
        return DT_SINGLELINE | DT_EXPANDTABS | prefix;
      default:
        return std::nullopt;
    }
  }
  if (lstrcmpiW(name.c_str(), L"Button") == 0) {
    const UINT lines = (style & BS_MULTILINE) != 0 ? DT_WORDBREAK : DT_SINGLELINE;
    switch (style & BS_TYPEMASK) {
      case BS_PUSHBUTTON:
      case BS_DEFPUSHBUTTON:
      case BS_GROUPBOX:
        return lines;
      default:
        return std::nullopt;
    }
  }
  return std::nullopt;
}

// The controls of the program's dialogs whose text does not fit, one line each; empty when all
// fit.
std::vector<std::string> Misfits() {
  std::vector<std::string> misfits;
  for (const int id : kDialogs) {
    HWND dialog = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), nullptr,
                                     NoProcedure, 0);
    if (dialog == nullptr) {
      misfits.push_back("dialog " + std::to_string(id) + " could not be made");
      continue;
    }
    const auto font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
    for (HWND control = GetWindow(dialog, GW_CHILD); control != nullptr;
         control = GetWindow(control, GW_HWNDNEXT)) {
      const std::optional<UINT> layout = TextLayout(control);
      const std::wstring text = TextOf(control);
      if (!layout || text.empty()) {
        continue;
      }
      RECT client{};
      GetClientRect(control, &client);
      HDC dc = GetDC(control);
      HGDIOBJ previous = SelectObject(dc, font);
      RECT needed{0, 0, client.right, 0};
      DrawTextW(dc, text.c_str(), -1, &needed, *layout | DT_CALCRECT);
      wchar_t face[LF_FACESIZE] = {};
      GetTextFaceW(dc, LF_FACESIZE, face);
      SelectObject(dc, previous);
      ReleaseDC(control, dc);
      if (needed.right > client.right || needed.bottom > client.bottom) {
        std::ostringstream line;
        line << "dialog " << id << ": \"" << win32::Utf8(text) << "\" needs " << needed.right << "x"
             << needed.bottom << " px in " << win32::Utf8(face) << ", has " << client.right << "x"
             << client.bottom;
        misfits.push_back(line.str());
      }
    }
    DestroyWindow(dialog);
  }
  return misfits;
}

int SystemDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi;
}

bool UnderWine() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string joined;
  for (const std::string& line : lines) {
    joined += line + "\n";
  }
  return joined;
}

// The user's LogPixels (the DPI a process started from now on takes under Wine) set to a value
// while this lives, and put back as it was after.
class LogPixelsForNewProcesses {
 public:
  explicit LogPixelsForNewProcesses(DWORD dpi) {
    RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0,
                    KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &m_key, nullptr);
    DWORD size = sizeof m_previous;
    m_hadValue = RegQueryValueExW(m_key, L"LogPixels", nullptr, nullptr,
                                  reinterpret_cast<BYTE*>(&m_previous), &size) == ERROR_SUCCESS;
    RegSetValueExW(m_key, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi),
                   sizeof dpi);
  }
  ~LogPixelsForNewProcesses() {
    if (m_hadValue) {
      RegSetValueExW(m_key, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&m_previous),
                     sizeof m_previous);
    } else {
      RegDeleteValueW(m_key, L"LogPixels");
    }
    RegCloseKey(m_key);
  }
  LogPixelsForNewProcesses(const LogPixelsForNewProcesses&) = delete;
  LogPixelsForNewProcesses& operator=(const LogPixelsForNewProcesses&) = delete;

 private:
  HKEY m_key = nullptr;
  bool m_hadValue = false;
  DWORD m_previous = 0;
};

struct ChildResult {
  DWORD status = 0;
  std::string output;
};

// Runs this test program again with the arguments and collects what it writes on stdout.
ChildResult RunThisProgram(const std::string& arguments) {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring commandLine = L"\"" + std::wstring(path) + L"\" " + win32::Wide(arguments);
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  CreatePipe(&readEnd, &writeEnd, &inherited, 0);
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = writeEnd;
  startup.hStdError = writeEnd;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  PROCESS_INFORMATION process{};
  ChildResult result;
  if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                     &startup, &process) == FALSE) {
    result.status = ~DWORD{0};
    result.output = "could not start the child: error " + std::to_string(GetLastError());
  }
  CloseHandle(writeEnd);
  char buffer[512];
  DWORD got = 0;
  while (ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) != FALSE && got > 0) {
    result.output.append(buffer, got);
  }
  CloseHandle(readEnd);
  if (process.hProcess != nullptr) {
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &result.status);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
  }
  return result;
}

// The child's exit status when its DPI is not the one asked for.
constexpr int kOtherDpi = 100;

// The child's part: the misfits at the DPI it was started with, printed one a line; its status
// is their number, or kOtherDpi.
int ReportMisfitsAt(int dpi) {
  if (SystemDpi() != dpi) {
    std::printf("this process runs at %d DPI, not %d\n", SystemDpi(), dpi);
    return kOtherDpi;
  }
  const std::vector<std::string> misfits = Misfits();
  std::fputs(Joined(misfits).c_str(), stdout);
  return static_cast<int>(misfits.size());
}

TEST(DialogTextFits, At96Dpi) {
  ASSERT_EQ(SystemDpi(), 96) << "the prefix's LogPixels names another DPI";
  const std::vector<std::string> misfits = Misfits();
  EXPECT_TRUE(misfits.empty()) << Joined(misfits);
}

TEST(DialogTextFits, At192Dpi) {
  ChildResult child;
  {
    const LogPixelsForNewProcesses highDpi(192);
    child = RunThisProgram(std::string(kChildOption) + "192");
  }
  if (child.status == kOtherDpi && !UnderWine()) {
    GTEST_SKIP() << "Windows takes a new system DPI at the next sign-in: " << child.output;
  }
  EXPECT_EQ(child.status, 0U) << child.output;
}

}  // namespace

int main(int argc, char** argv) {
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  const std::string_view option = kChildOption;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument.starts_with(option)) {
      return ReportMisfitsAt(std::stoi(std::string(argument.substr(option.size()))));
    }
  }
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
