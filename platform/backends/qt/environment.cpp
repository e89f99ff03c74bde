#include "platform/backends/qt/environment.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

const char kNoDisplayMessage[] =
    "quelmire: no graphical display found (DISPLAY names no X11 server, WAYLAND_DISPLAY no "
    "Wayland compositor)";

namespace {

// What a look at a window system's variables tells before Qt tries it.
enum class Reach { kNo, kYes, kUnknown };

std::string_view Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string_view(value) : std::string_view();
}

// Whether a Unix socket takes a connection; an abstract name starts with a '@'.
bool Connects(std::string_view path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof address.sun_path) {
    return false;
  }
  path.copy(address.sun_path, path.size());
  if (address.sun_path[0] == '@') {
    address.sun_path[0] = '\0';
  }
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    return false;
  }
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size());
  const bool connected = connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
  close(fd);
  return connected;
}

// DISPLAY is [protocol/][host]:number[.screen]. A local display is the X server's socket, which
// it offers under an abstract name and as a file; any other is left to Qt to reach.
Reach XReach() {
  std::string_view display = Env("DISPLAY");
  const auto colon = display.rfind(':');
  if (colon == std::string_view::npos) {
    return Reach::kNo;
  }
  std::string_view host = display.substr(0, colon);
  if (const auto slash = host.find('/'); slash != std::string_view::npos) {
    if (host.substr(0, slash) != "unix") {
      return Reach::kUnknown;
    }
    host.remove_prefix(slash + 1);
  }
  if (!host.empty() && host != "unix") {
    return Reach::kUnknown;
  }
  std::string_view number = display.substr(colon + 1);
  number = number.substr(0, number.find('.'));
  if (number.empty() || number.find_first_not_of("0123456789") != std::string_view::npos) {
    return Reach::kNo;
  }
  const std::string socket = "/tmp/.X11-unix/X" + std::string(number);
  return Connects("@" + socket) || Connects(socket) ? Reach::kYes : Reach::kNo;
}

// As libwayland-client finds the compositor: a socket handed over in WAYLAND_SOCKET, else
// WAYLAND_DISPLAY (default wayland-0), as a path or a name in XDG_RUNTIME_DIR.
Reach WaylandReach() {
  if (!Env("WAYLAND_SOCKET").empty()) {
    return Reach::kUnknown;
  }
  std::string_view name = Env("WAYLAND_DISPLAY");
  if (name.empty()) {
    name = "wayland-0";
  }
  if (name.front() == '/') {
    return Connects(name) ? Reach::kYes : Reach::kNo;
  }
  const std::string_view runtimeDir = Env("XDG_RUNTIME_DIR");
  if (runtimeDir.empty()) {
    return Reach::kNo;
  }
  return Connects(std::string(runtimeDir) + "/" + std::string(name)) ? Reach::kYes : Reach::kNo;
}

// The window systems behind Qt's platform plugin names; the others (offscreen, minimal, vnc,
// eglfs, linuxfb, ...) need no display server.
Reach PluginReach(std::string_view plugin) {
  plugin = plugin.substr(0, plugin.find(':'));  // the plugin's options follow a colon
  if (plugin == "xcb") {
    return XReach();
  }
  if (plugin.substr(0, 7) == "wayland") {
    return WaylandReach();
  }
  return Reach::kYes;
}

// A directory Qt takes as the runtime directory: the user's own, with mode 0700.
bool IsPrivateDirectory(const std::string& path) {
  struct stat info {};
  return !path.empty() && path.front() == '/' && stat(path.c_str(), &info) == 0 &&
         S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 0777) == 0700;
}

// Where Qt's start-up may look for the runtime directory when none is set, in order: logind's
// directory for the user, then the home folder.
std::optional<std::string> RuntimeDirStandIn() {
  const std::string candidates[] = {"/run/user/" + std::to_string(geteuid()),
                                    std::string(Env("HOME"))};
  for (const std::string& candidate : candidates) {
    if (IsPrivateDirectory(candidate)) {
      return candidate;
    }
  }
  return std::nullopt;
}

// Qt's last word when no platform plugin could be started, whatever the reason it gave before.
bool IsNoPlatformFatal(QtMsgType type, const QString& text) {
  return type == QtFatalMsg &&
         text.contains(QLatin1String("no Qt platform plugin could be initialized"));
}

}  // namespace

bool DisplayLikelyReachable() {
  std::string_view plugins = Env("QT_QPA_PLATFORM");
  if (plugins.empty()) {
    plugins = "wayland;xcb";
  }
  while (!plugins.empty()) {
    const auto end = plugins.find(';');
    if (PluginReach(plugins.substr(0, end)) != Reach::kNo) {
      return true;
    }
    plugins = end == std::string_view::npos ? std::string_view() : plugins.substr(end + 1);
  }
  return false;
}

void ReportNoDisplay() {
  std::fprintf(stderr, "%s\n", kNoDisplayMessage);
}

QtStartGuard::QtStartGuard() {
  if (Env("XDG_RUNTIME_DIR").empty()) {
    if (const auto standIn = RuntimeDirStandIn()) {
      m_setRuntimeDir = setenv("XDG_RUNTIME_DIR", standIn->c_str(), 1) == 0;
    }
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
  if (m_setRuntimeDir) {
    unsetenv("XDG_RUNTIME_DIR");
  }
  qInstallMessageHandler(s_previousHandler);
  std::vector<HeldMessage> held;
  {
    const std::lock_guard lock(s_mutex);
    held.swap(s_held);
  }
  for (const HeldMessage& message : held) {
    // Where no private directory could stand in, Qt has made a runtime folder of its own and
    // says so. The program keeps nothing there; the warning would only worry the user.
    if (message.type == QtWarningMsg &&
        message.text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) {
      continue;
    }
    Pass(message);
  }
}

void QtStartGuard::Pass(const HeldMessage& message) {
  const QMessageLogContext context(nullptr, 0, nullptr,
                                   message.hasCategory ? message.category.c_str() : nullptr);
  qt_message_output(message.type, context, message.text);
}

void QtStartGuard::Hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (IsNoPlatformFatal(type, text)) {
    ReportNoDisplay();
    std::_Exit(EXIT_FAILURE);
  }
  const std::lock_guard lock(s_mutex);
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
