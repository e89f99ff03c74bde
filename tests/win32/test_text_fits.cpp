// Every static text and button caption of the program's dialogs fits its control in the dialog's
// font: the text, laid out as the control lays it out (words wrapped or one line, & as a
// mnemonic or not), inside the control's client rectangle. The dialogs are made as the program
// makes them, by the backend from the program's embedded templates with the program's manifest,
// so their font and layout are the program's: a font the system substitutes for the template's,
// or a control made too small, shows here as a failure rather than as a cut label on the screen.
//
// At 96 DPI, the system's own, in the test's process; in child processes at 96 and 192 DPI, with
// the template's font and without it: a child starts while the user's LogPixels names its DPI
// (Wine reads it as a process starts; the manifest's DPI awareness lets the dialogs scale to it)
// and, for a run without the font, while its files are out of the Wine prefix's Fonts folder. At
// 192 DPI every dialog is also twice its size at 96 DPI.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/backends/win32/win32_handles.h"
#include "platform/seam/seam.h"
#include "res/resource.h"
#include "res/resource_format.h"

#include <commctrl.h>

// The class library's fitting of dialog units (platform/dialog_manager.h), which the program's
// dialogs answer the backend with; declared here, as that header's names of Win32's types meet
// windows.h.
seam::BaseUnits FitBaseUnits(const res::DialogTemplate& dialog, const seam::TextMeasure& measure);

namespace {

constexpr int kDialogs[] = {IDD_QUELMIRE_DIALOG, IDD_ABOUTBOX};
constexpr char kChildOption[] = "--misfits-at-dpi=";

// A dialog's sink that leaves every message to the system, opens it where the system would, and
// fits its dialog units to the font as the program's dialogs do.
class SystemSink final : public seam::MessageSink {
 public:
  WindowObject* window = nullptr;
  std::intptr_t Deliver(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override {
    return seam::NativeDialogManager()(window, message, wParam, lParam);
  }
  seam::Point Place(const seam::PlacementQuery& query) override {
    return {query.frame.left, query.frame.top};
  }
  seam::BaseUnits Units(const res::DialogTemplate& dialog,
                        const seam::TextMeasure& measure) override {
    return FitBaseUnits(dialog, measure);
  }
  // The system draws the template's icons itself: it asks for none.
  const IconObject* Icon(int) override { return nullptr; }
};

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

// What the program's dialogs show at the DPI the process runs at: the controls whose text does not
// fit, one line each, and each dialog's size in pixels.
struct Report {
  std::vector<std::string> misfits;
  std::map<int, SIZE> sizes;
};

Report Measure() {
  Report report;
  for (const int id : kDialogs) {
    const res::DialogTemplate* dialogTemplate = res::Find(res::ProgramResources().dialogs, id);
    if (dialogTemplate == nullptr) {
      report.misfits.push_back("dialog " + std::to_string(id) + " is not in the resources");
      continue;
    }
    SystemSink sink;
    sink.window = seam::CreateDialogWindow(res::ProgramResources(), *dialogTemplate, nullptr, sink);
    HWND dialog = win32::NativeOf(sink.window);
    RECT frame{};
    GetWindowRect(dialog, &frame);
    report.sizes[id] = SIZE{frame.right - frame.left, frame.bottom - frame.top};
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
        report.misfits.push_back(line.str());
      }
    }
    seam::DestroyDialogWindow(sink.window);
  }
  return report;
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

// The bitmap files of "MS Sans Serif" moved out of the Wine prefix's Fonts folder into a scratch
// folder while this lives, and back after: the processes started meanwhile do not have the font.
// The prefix is the tests' own (cmake/WinePrefix.cmake copies the files there, and copies them
// again should a run stop before they are back); on Windows itself nothing is moved.
class BitmapFontHiddenForNewProcesses {
 public:
  BitmapFontHiddenForNewProcesses() {
    wchar_t windows[MAX_PATH] = {};
    wchar_t temporary[MAX_PATH] = {};
    if (!UnderWine() || GetWindowsDirectoryW(windows, MAX_PATH) == 0 ||
        GetTempPathW(MAX_PATH, temporary) == 0) {
      return;
    }
    m_scratch = std::wstring(temporary) + L"quelmire-hidden-fonts-" +
                std::to_wstring(GetCurrentProcessId());
    if (CreateDirectoryW(m_scratch.c_str(), nullptr) == FALSE) {
      return;
    }
    for (const wchar_t* file : {L"sserife.fon", L"sseriff.fon"}) {
      const std::wstring from = std::wstring(windows) + L"\\Fonts\\" + file;
      const std::wstring to = m_scratch + L"\\" + file;
      if (MoveFileW(from.c_str(), to.c_str()) != FALSE) {
        m_moved.emplace_back(from, to);
      }
    }
    m_hidden = !m_moved.empty();
  }
  ~BitmapFontHiddenForNewProcesses() {
    for (const auto& [from, to] : m_moved) {
      MoveFileW(to.c_str(), from.c_str());
    }
    if (!m_scratch.empty()) {
      RemoveDirectoryW(m_scratch.c_str());
    }
  }
  BitmapFontHiddenForNewProcesses(const BitmapFontHiddenForNewProcesses&) = delete;
  BitmapFontHiddenForNewProcesses& operator=(const BitmapFontHiddenForNewProcesses&) = delete;
  bool Hidden() const { return m_hidden; }

 private:
  std::wstring m_scratch;
  std::vector<std::pair<std::wstring, std::wstring>> m_moved;
  bool m_hidden = false;
};

// The child's exit status when its DPI is not the one asked for.
constexpr int kOtherDpi = 100;

// The child's part: the misfits at the DPI it was started with, printed one a line, then a line
// "size ID WIDTH HEIGHT" a dialog; its status is the number of misfits, or kOtherDpi.
int ReportAt(int dpi) {
  if (SystemDpi() != dpi) {
    std::printf("this process runs at %d DPI, not %d\n", SystemDpi(), dpi);
    return kOtherDpi;
  }
  const Report report = Measure();
  std::fputs(Joined(report.misfits).c_str(), stdout);
  for (const auto& [id, size] : report.sizes) {
    std::printf("size %d %ld %ld\n", id, size.cx, size.cy);
  }
  return static_cast<int>(report.misfits.size());
}

std::map<int, SIZE> SizesIn(const std::string& output) {
  std::map<int, SIZE> sizes;
  std::istringstream lines(output);
  std::string word;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    int id = 0;
    SIZE size{};
    if (fields >> word && word == "size" && fields >> id >> size.cx >> size.cy) {
      sizes[id] = size;
    }
  }
  return sizes;
}

TEST(DialogTextFits, At96Dpi) {
  ASSERT_EQ(SystemDpi(), 96) << "the prefix's LogPixels names another DPI";
  const Report report = Measure();
  EXPECT_TRUE(report.misfits.empty()) << Joined(report.misfits);
}

// Each row a child process: its DPI, and whether "MS Sans Serif" is there for it. At 192 DPI each
// dialog is twice its size at 96 DPI in this process.
TEST(DialogTextFits, InChildrenAtEachDpiWithAndWithoutTheTemplatesFont) {
  struct Row {
    DWORD dpi;
    bool withFont;
  };
  const Row rows[] = {{96, false}, {192, true}, {192, false}};
  const std::map<int, SIZE> atSystemDpi = Measure().sizes;
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.dpi) + " DPI " + (row.withFont ? "with" : "without") +
                 " MS Sans Serif");
    ChildResult child;
    {
      const LogPixelsForNewProcesses dpi(row.dpi);
      std::optional<BitmapFontHiddenForNewProcesses> missing;
      if (!row.withFont) {
        missing.emplace();
        if (!missing->Hidden()) {
          GTEST_SKIP() << "the font's files are moved only in a Wine prefix";
        }
      }
      child = RunThisProgram(std::string(kChildOption) + std::to_string(row.dpi));
    }
    if (child.status == kOtherDpi && !UnderWine()) {
      GTEST_SKIP() << "Windows takes a new system DPI at the next sign-in: " << child.output;
    }
    EXPECT_EQ(child.status, 0U) << child.output;
    if (row.dpi != 192 || !row.withFont) {
      continue;
    }
    const std::map<int, SIZE> sizes = SizesIn(child.output);
    for (const int id : kDialogs) {
      ASSERT_TRUE(sizes.contains(id) && atSystemDpi.contains(id)) << child.output;
      const SIZE half = atSystemDpi.at(id);
      const SIZE size = sizes.at(id);
      // The frame's borders and caption follow the DPI too. Where "Microsoft Sans Serif" is
      // missing (Wine), the system's dialog font stands in at 192 DPI with proportions of its own:
      // Tahoma's text is wider for its height, so the dialog is somewhat wider and lower than
      // twice, but never left at a smaller DPI's size (three halves, the bitmap font's largest).
      for (const auto& [what, ratio] :
           {std::pair{"wide", static_cast<double>(size.cx) / half.cx},
            std::pair{"high", static_cast<double>(size.cy) / half.cy}}) {
        EXPECT_TRUE(ratio >= 1.8 && ratio <= 2.3)
            << "dialog " << id << " at 192 DPI is " << ratio << " times as " << what << " ("
            << size.cx << "x" << size.cy << " px) as at 96 (" << half.cx << "x" << half.cy << ")";
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  const std::string_view option = kChildOption;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument.starts_with(option)) {
      return ReportAt(std::stoi(std::string(argument.substr(option.size()))));
    }
  }
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
