// What the program settles with its environment before Qt Widgets starts, and while it starts:
// that there is a display to open a window on, that Qt's start-up leaves no runtime directory
// behind, and that a failure to reach the display ends the program with one line rather than a
// crash. Which platform plugin to load, and how, stays Qt's choice.
#pragma once

#include <QString>
#include <QtGlobal>
#include <mutex>
#include <string>
#include <vector>

// The line printed, on its own, when there is no display to open a window on.
extern const char kNoDisplayMessage[];

// False when every window system Qt would try (QT_QPA_PLATFORM, or X11 and Wayland when it is
// unset) is named by no variable or by one whose local socket takes no connection. True also
// when it cannot tell without Qt, as for a display on another host.
bool DisplayLikelyReachable();

// Prints kNoDisplayMessage on stderr.
void ReportNoDisplay();

// Held for the construction of the QApplication.
//
// With XDG_RUNTIME_DIR unset, Qt's start-up (its check for a Flatpak sandbox) asks for the runtime
// directory, warns, and creates /tmp/runtime-<user>. For that moment the variable names the first
// of the user's own private directories that Qt accepts, /run/user/<uid> or the home folder, and
// is unset again afterwards; outside a sandbox the answer is the same. Where there is none, Qt
// makes its folder, and its warning about it is not passed on.
//
// Qt's messages meanwhile are held back: if no platform plugin starts, the program prints
// kNoDisplayMessage alone and exits with status 1 instead of Qt's advice and an abort; otherwise
// they are passed on, in order, when Qt is up.
class QtStartGuard {
 public:
  QtStartGuard();
  ~QtStartGuard();
  QtStartGuard(const QtStartGuard&) = delete;
  QtStartGuard& operator=(const QtStartGuard&) = delete;

  // Qt has started: restores the variable and passes the held messages on.
  void Release();

 private:
  struct HeldMessage {
    QtMsgType type;
    bool hasCategory;
    std::string category;
    QString text;
  };
  static void Pass(const HeldMessage& message);
  static void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text);

  static inline std::mutex s_mutex;  // Qt may report from a thread of its own
  static inline std::vector<HeldMessage> s_held;
  static inline QtMessageHandler s_previousHandler = nullptr;
  bool m_setRuntimeDir = false;
  bool m_released = false;
};
