// What the program settles with its environment before Qt Widgets starts, and while it starts:
// that it starts no session bus of its own, that Qt's start-up leaves no runtime directory
// behind, and that a failure to open a window ends the program with one line naming what is
// missing rather than Qt's advice and an abort. Which platform plugin to load, and how, stays
// Qt's choice; whether one starts is Qt's own attempt, not a guess made beforehand.
#pragma once

#include <QString>
#include <QtGlobal>
#include <mutex>
#include <string>
#include <vector>

// The line printed, on its own, when neither a window system's display is reachable (with
// QT_QPA_PLATFORM unset).
extern const char kNoDisplayMessage[];

// With no session bus to join (DBUS_SESSION_BUS_ADDRESS unset and no $XDG_RUNTIME_DIR/bus),
// libdbus would autolaunch one through dbus-launch, where dbus-x11 is installed: a dbus-daemon
// that outlives the program and a file under ~/.dbus. For the program's life the variable then
// names an address that cannot be reached, so that Qt's connection fails at once and the
// accessibility bridge simply stays off.
void StayOffAbsentSessionBus();

// Held for the construction of the QApplication.
//
// With XDG_RUNTIME_DIR unset, Qt's start-up (its check for a Flatpak sandbox) asks for the runtime
// directory, warns, and makes <temporary folder>/runtime-<user>. For that moment TMPDIR names
// /proc, where nothing can be made, so Qt finds no runtime directory (outside a sandbox the answer
// is the same) and creates none; its warnings about it are not passed on.
//
// Qt's messages meanwhile are held back: if no platform plugin starts, the program prints one line
// that says why (from what Qt reported of each plugin it tried) and exits with status 1 instead of
// Qt's advice and an abort; otherwise they are passed on, in order, when Qt is up, but for the note
// that a plugin Qt tried first (Wayland) is not installed, since Qt has fallen back to another.
class QtStartGuard {
 public:
  QtStartGuard();
  ~QtStartGuard();
  QtStartGuard(const QtStartGuard&) = delete;
  QtStartGuard& operator=(const QtStartGuard&) = delete;

  // Qt has started: restores TMPDIR and passes the held messages on.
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
  static std::string NoPlatformLine(const QString& fatalText);

  static inline std::mutex s_mutex;  // Qt may report from a thread of its own
  static inline std::vector<HeldMessage> s_held;
  static inline QtMessageHandler s_previousHandler = nullptr;
  bool m_redirectedTmpDir = false;
  bool m_hadTmpDir = false;
  std::string m_tmpDir;
  bool m_released = false;
};
