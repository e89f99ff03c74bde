#include "platform/backends/qt/environment.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

const char kNoDisplayMessage[] =
    "quelmire: no graphical display found (DISPLAY names no X11 server, WAYLAND_DISPLAY no "
    "Wayland compositor)";

namespace {

// Where Qt's runtime directory would be made while Qt starts: a folder in which nothing can be.
constexpr char kUnwritableTmpDir[] = "/proc";

std::string_view Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string_view(value) : std::string_view();
}

// libdbus's own look for a session bus before it autolaunches: the socket "bus" in the runtime
// directory.
bool SessionBusSocketExists() {
  const std::string_view runtimeDir = Env("XDG_RUNTIME_DIR");
  if (runtimeDir.empty()) {
    return false;
  }
  const std::string path = std::string(runtimeDir) + "/bus";
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

// What Qt's plugin loader says of a platform plugin it tried: that there is none of that name, or
// that it was found but could not start (its window system is not reachable).
struct PluginAttempt {
  std::string name;
  bool found = false;
};

std::vector<PluginAttempt> PluginAttempts(const std::vector<QString>& texts) {
  static const struct {
    QLatin1String prefix;
    bool found = false;
  } kReports[] = {{QLatin1String("Could not find the Qt platform plugin \""), false},
                  {QLatin1String("Could not load the Qt platform plugin \""), true}};
  std::vector<PluginAttempt> attempts;
  for (const QString& text : texts) {
    for (const auto& report : kReports) {
      if (text.startsWith(report.prefix)) {
        const QString name = text.mid(report.prefix.size()).section(QLatin1Char('"'), 0, 0);
        attempts.push_back({name.toStdString(), report.found});
      }
    }
  }
  return attempts;
}

bool IsWayland(const std::string& plugin) {
  return plugin.starts_with("wayland");
}

// What the Wayland client library did not find: it connects to the socket WAYLAND_DISPLAY names,
// or else to "wayland-0", a name taken in XDG_RUNTIME_DIR unless it is a path.
std::string WaylandReason() {
  if (!Env("WAYLAND_SOCKET").empty()) {
    return "WAYLAND_SOCKET (" + std::string(Env("WAYLAND_SOCKET")) +
           ") is no Wayland compositor's connection";
  }
  const std::string_view display = Env("WAYLAND_DISPLAY");
  if (!display.empty()) {
    return "WAYLAND_DISPLAY (" + std::string(display) + ") names no Wayland compositor";
  }
  const std::string_view runtimeDir = Env("XDG_RUNTIME_DIR");
  if (runtimeDir.empty()) {
    return "WAYLAND_DISPLAY and XDG_RUNTIME_DIR are not set, so there is no Wayland socket to try";
  }
  return "WAYLAND_DISPLAY is not set, and no Wayland compositor listens at its default, " +
         std::string(runtimeDir) + "/wayland-0";
}

// Why one platform plugin gave no window; `available` is Qt's list of the plugins it has.
std::string AttemptReason(const PluginAttempt& attempt, const QString& available) {
  if (!attempt.found) {
    if (IsWayland(attempt.name)) {
      return "Qt's Wayland platform plugin is not installed (Debian package qt6-wayland)";
    }
    std::string reason = "Qt has no platform plugin \"" + attempt.name + "\"";
    if (!available.isEmpty()) {
      reason += " (it has " + available.toStdString() + ")";
    }
    return reason;
  }
  if (attempt.name == "xcb") {
    const std::string_view display = Env("DISPLAY");
    return display.empty() ? std::string("DISPLAY is not set")
                           : "DISPLAY (" + std::string(display) + ") names no X11 server";
  }
  if (IsWayland(attempt.name)) {
    return WaylandReason();
  }
  return "the platform plugin \"" + attempt.name + "\" could not start";
}

// Qt's last word when no platform plugin could be started, whatever the reason it gave before.
bool IsNoPlatformFatal(QtMsgType type, const QString& text) {
  return type == QtFatalMsg &&
         text.contains(QLatin1String("no Qt platform plugin could be initialized"));
}

// The list that ends Qt's last word: "Available platform plugins are: a, b, c."
QString AvailablePlugins(const QString& fatalText) {
  const QLatin1String lead("Available platform plugins are: ");
  const auto start = fatalText.indexOf(lead);
  if (start < 0) {
    return {};
  }
  QString list = fatalText.mid(start + lead.size()).trimmed();
  if (list.endsWith(QLatin1Char('.'))) {
    list.chop(1);
  }
  return list;
}

}  // namespace

void StayOffAbsentSessionBus() {
  if (Env("DBUS_SESSION_BUS_ADDRESS").empty() && !SessionBusSocketExists()) {
    // A transport libdbus does not have: connecting fails without trying anything else.
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
  }
}

QtStartGuard::QtStartGuard() {
  if (Env("XDG_RUNTIME_DIR").empty()) {
    if (const char* tmpDir = std::getenv("TMPDIR")) {
      m_hadTmpDir = true;
      m_tmpDir = tmpDir;
    }
    m_redirectedTmpDir = setenv("TMPDIR", kUnwritableTmpDir, 1) == 0;
  }
  s_previousHandler = qInstallMessageHandler(&QtStartGuard::Hold);
}

QtStartGuard::~QtStartGuard() {
  Release();
}

void QtStartGuard::Release() {
  if (m_released) {
    return;
  }
  m_released = true;
  if (m_redirectedTmpDir) {
    if (m_hadTmpDir) {
      setenv("TMPDIR", m_tmpDir.c_str(), 1);
    } else {
      unsetenv("TMPDIR");
    }
  }
  qInstallMessageHandler(s_previousHandler);
  std::vector<HeldMessage> held;
  {
    const std::lock_guard lock(s_mutex);
    held.swap(s_held);
  }
  const QString noRuntimeDir = QStringLiteral("'%1/runtime-").arg(QLatin1String(kUnwritableTmpDir));
  for (const HeldMessage& message : held) {
    // Qt's warnings that it found no runtime directory, and could make none in /proc.
    if (m_redirectedTmpDir && message.text.startsWith(QLatin1String("QStandardPaths: ")) &&
        message.text.contains(noRuntimeDir)) {
      continue;
    }
    // A plugin Qt tried before the one that started is not installed: Qt fell back, as meant.
    if (message.text.startsWith(QLatin1String("Could not find the Qt platform plugin"))) {
      continue;
    }
    Pass(message);
  }
}

std::string QtStartGuard::NoPlatformLine(const QString& fatalText) {
  std::vector<QString> texts;
  texts.reserve(s_held.size());
  for (const HeldMessage& message : s_held) {
    texts.push_back(message.text);
  }
  const std::vector<PluginAttempt> attempts = PluginAttempts(texts);
  const std::string_view asked = Env("QT_QPA_PLATFORM");
  const bool onlyDisplays = std::all_of(attempts.begin(), attempts.end(), [](const auto& attempt) {
    return attempt.found && (attempt.name == "xcb" || IsWayland(attempt.name));
  });
  if (attempts.empty() || (asked.empty() && onlyDisplays)) {
    return kNoDisplayMessage;
  }
  const QString available = AvailablePlugins(fatalText);
  std::string reasons;
  for (const PluginAttempt& attempt : attempts) {
    reasons += (reasons.empty() ? "" : "; ") + AttemptReason(attempt, available);
  }
  if (asked.empty()) {
    return "quelmire: cannot open a window: " + reasons;
  }
  return "quelmire: cannot open a window on the platform QT_QPA_PLATFORM names (" +
         std::string(asked) + "): " + reasons;
}

void QtStartGuard::Pass(const HeldMessage& message) {
  const QMessageLogContext context(nullptr, 0, nullptr,
                                   message.hasCategory ? message.category.c_str() : nullptr);
  qt_message_output(message.type, context, message.text);
}

void QtStartGuard::Hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  const std::lock_guard lock(s_mutex);
  if (IsNoPlatformFatal(type, text)) {
    std::fprintf(stderr, "%s\n", NoPlatformLine(text).c_str());
    std::_Exit(EXIT_FAILURE);
  }
  if (type == QtFatalMsg) {
    // Qt aborts once the handler returns: what was held goes out first, then this.
    for (const HeldMessage& message : s_held) {
      Pass(message);
    }
    s_held.clear();
    qInstallMessageHandler(s_previousHandler);
    qt_message_output(type, context, text);
    return;
  }
  s_held.push_back({type, context.category != nullptr,
                    context.category != nullptr ? context.category : "", text});
}
