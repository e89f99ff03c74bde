#include "cli/output_file.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <random>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

std::filesystem::path PathFromUtf8(std::string_view name) {
  return {std::u8string(name.begin(), name.end())};
}

std::FILE* OpenForReading(std::string_view name) {
  const fs::path path = PathFromUtf8(name);
#ifdef _WIN32
  return _wfopen(path.c_str(), L"rb");
#else
  return std::fopen(path.c_str(), "rb");
#endif
}

std::string SystemReason(int error) {
  return error == 0 ? std::string("unknown error") : std::string(std::strerror(error));
}

namespace {

std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return {text.begin(), text.end()};
}

// The temporary being written, for the signal handler: a fixed buffer, since the handler may do
// nothing but unlink it.
constexpr std::size_t kMaxTemporary = 4096;
#ifdef _WIN32
wchar_t g_temporary[kMaxTemporary];
#else
char g_temporary[kMaxTemporary];
#endif
constexpr int kCleanedSignals[] = {SIGINT, SIGTERM,
#ifndef _WIN32
                                   SIGHUP
#endif
};

extern "C" void RemoveTemporaryAndDie(int signal) {
#ifdef _WIN32
  if (g_temporary[0] != L'\0') {
    _wunlink(g_temporary);
  }
#else
  if (g_temporary[0] != '\0') {
    unlink(g_temporary);
  }
#endif
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// Installs the handler for the signals the user has not chosen to ignore, and puts the old
// dispositions back when it goes.
class SignalCleanup {
 public:
  SignalCleanup() {
    for (std::size_t i = 0; i < std::size(kCleanedSignals); ++i) {
      m_old[i] = std::signal(kCleanedSignals[i], RemoveTemporaryAndDie);
      if (m_old[i] == SIG_IGN) {
        std::signal(kCleanedSignals[i], SIG_IGN);
      }
    }
  }
  SignalCleanup(const SignalCleanup&) = delete;
  SignalCleanup& operator=(const SignalCleanup&) = delete;
  ~SignalCleanup() {
    for (std::size_t i = 0; i < std::size(kCleanedSignals); ++i) {
      std::signal(kCleanedSignals[i], m_old[i]);
    }
    g_temporary[0] = 0;
  }

 private:
  using Handler = void (*)(int);
  Handler m_old[std::size(kCleanedSignals)]{};
};

}  // namespace

struct OutputFile::State {
  std::string name;
  fs::path target;      // where the output ends: the path, its symbolic links followed
  bool direct = false;  // written straight, not through a temporary
  std::FILE* file = nullptr;
  std::optional<FileSink> sink;
  std::optional<SignalCleanup> cleanup;
  bool haveTemporary = false;

  std::string Failure(std::string_view what, int error) const {
    return name + ": " + std::string(what) + ": " + SystemReason(error);
  }
  void RemoveTemporary() {
    if (haveTemporary) {
#ifdef _WIN32
      _wunlink(g_temporary);
#else
      unlink(g_temporary);
#endif
      haveTemporary = false;
    }
    cleanup.reset();
  }
};

OutputFile::OutputFile(std::string name) : m_state(std::make_unique<State>()) {
  m_state->name = std::move(name);
}

OutputFile::~OutputFile() {
  if (m_state->file != nullptr) {
    std::fclose(m_state->file);
  }
  m_state->RemoveTemporary();
}

ByteSink& OutputFile::Sink() {
  return *m_state->sink;
}

#ifndef _WIN32

namespace {

// The path with the symbolic links of its last part followed, even to a file that does not exist
// yet; a loop of links is left to the open that follows to report.
fs::path FollowLinks(fs::path path) {
  for (int hop = 0; hop < 40; ++hop) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(path, error))) {
      break;
    }
    const fs::path link = fs::read_symlink(path, error);
    if (error) {
      break;
    }
    path = link.is_absolute() ? link : path.parent_path() / link;
  }
  return path;
}

}  // namespace

std::optional<std::string> OutputFile::Open() {
  State& s = *m_state;
  const fs::path path = PathFromUtf8(s.name);
  struct stat old {};
  const bool exists = stat(path.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) {
    return s.Failure("cannot write", errno);
  }
  if (exists && !S_ISREG(old.st_mode)) {
    // A device, a FIFO or a terminal: written as a shell redirect would, the node left in place.
    s.direct = true;
    const int fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) {
      return s.Failure("cannot write", errno);
    }
    s.file = fdopen(fd, "wb");
    if (s.file == nullptr) {
      const int error = errno;
      close(fd);
      return s.Failure("cannot write", error);
    }
    s.sink.emplace(s.file);
    return std::nullopt;
  }
  if (exists) {
    // Resolved whole (links in its folders too), so that the rename lands where the file is.
    char* resolved = realpath(path.c_str(), nullptr);
    s.target = resolved != nullptr ? fs::path(resolved) : path;
    std::free(resolved);
    // Opening to write, without truncating, is the same check a shell redirect makes.
    const int probe = open(s.target.c_str(), O_WRONLY | O_CLOEXEC);
    if (probe < 0) {
      return s.Failure("cannot write", errno);
    }
    close(probe);
  } else {
    s.target = FollowLinks(path);
  }

  fs::path folder = s.target.parent_path();
  if (folder.empty()) {
    folder = ".";
  }
  const std::string temporary = Utf8(folder / ("." + Utf8(s.target.filename()) + ".XXXXXX.tmp"));
  if (temporary.size() >= kMaxTemporary) {
    return s.Failure("cannot write", ENAMETOOLONG);
  }
  // Signals wait until the handler knows the temporary's name.
  sigset_t blocked;
  sigset_t previous;
  sigemptyset(&blocked);
  for (const int signal : kCleanedSignals) {
    sigaddset(&blocked, signal);
  }
  sigprocmask(SIG_BLOCK, &blocked, &previous);
  s.cleanup.emplace();
  std::memcpy(g_temporary, temporary.c_str(), temporary.size() + 1);
  const int fd = mkostemps(g_temporary, 4, O_CLOEXEC);
  const int createError = errno;
  if (fd >= 0) {
    s.haveTemporary = true;
  } else {
    g_temporary[0] = '\0';
  }
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  if (fd < 0) {
    s.cleanup.reset();
    return s.name + ": cannot create a file in '" + Utf8(folder) +
           "': " + SystemReason(createError);
  }
  if (exists) {
    // The owner first, since changing it may clear the set-id bits the mode then restores.
    if (fchown(fd, old.st_uid, old.st_gid) != 0) {
      static_cast<void>(fchown(fd, static_cast<uid_t>(-1), old.st_gid));
    }
    static_cast<void>(fchmod(fd, old.st_mode & 07777));
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    static_cast<void>(fchmod(fd, 0666 & ~mask));
  }
  s.file = fdopen(fd, "wb");
  if (s.file == nullptr) {
    const int error = errno;
    close(fd);
    s.RemoveTemporary();
    return s.Failure("cannot write", error);
  }
  s.sink.emplace(s.file);
  return std::nullopt;
}

namespace {

// Puts the temporary in the target's place; the reason if that fails.
std::optional<std::string> ReplaceTarget(const fs::path& target) {
  if (rename(g_temporary, target.c_str()) != 0) {
    return SystemReason(errno);
  }
  return std::nullopt;
}

}  // namespace

#else  // _WIN32

std::optional<std::string> OutputFile::Open() {
  State& s = *m_state;
  const fs::path path = PathFromUtf8(s.name);
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  const bool exists = fs::exists(status);
  if (exists && !fs::is_regular_file(status)) {
    s.direct = true;
    s.file = _wfopen(path.c_str(), L"wb");
    if (s.file == nullptr) {
      return s.Failure("cannot write", errno);
    }
    s.sink.emplace(s.file);
    return std::nullopt;
  }
  s.target = path;
  if (exists) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
      return s.Failure("cannot write", EACCES);
    }
  }
  fs::path folder = s.target.parent_path();
  if (folder.empty()) {
    folder = ".";
  }
  std::random_device random;
  for (int attempt = 0; attempt < 100 && s.file == nullptr; ++attempt) {
    wchar_t suffix[32];
    _snwprintf(suffix, std::size(suffix), L".%08x.tmp", static_cast<unsigned>(random()));
    const std::wstring temporary =
        (folder / (L"." + s.target.filename().wstring() + suffix)).wstring();
    if (temporary.size() >= kMaxTemporary) {
      return s.Failure("cannot write", ENAMETOOLONG);
    }
    s.cleanup.emplace();
    std::wmemcpy(g_temporary, temporary.c_str(), temporary.size() + 1);
    // Created here or not at all, never a file that appeared meanwhile.
    const int fd =
        _wopen(g_temporary, _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
    s.file = fd >= 0 ? _wfdopen(fd, L"wb") : nullptr;
    if (fd >= 0 && s.file == nullptr) {
      _close(fd);
      _wunlink(g_temporary);
    }
    if (s.file == nullptr && errno != EEXIST) {
      const int createError = errno;
      g_temporary[0] = L'\0';
      s.cleanup.reset();
      return s.name + ": cannot create a file in '" + Utf8(folder) +
             "': " + SystemReason(createError);
    }
  }
  if (s.file == nullptr) {
    g_temporary[0] = L'\0';
    s.cleanup.reset();
    return s.Failure("cannot write", EEXIST);
  }
  s.haveTemporary = true;
  s.sink.emplace(s.file);
  return std::nullopt;
}

namespace {

std::optional<std::string> ReplaceTarget(const fs::path& target) {
  if (MoveFileExW(g_temporary, target.c_str(), MOVEFILE_REPLACE_EXISTING) == 0) {
    return std::system_category().message(static_cast<int>(GetLastError()));
  }
  return std::nullopt;
}

}  // namespace

#endif

std::optional<std::string> OutputFile::Commit() {
  State& s = *m_state;
  errno = 0;
  const bool closed = std::fclose(s.file) == 0;
  const int closeError = errno;
  s.file = nullptr;
  if (!closed) {
    s.RemoveTemporary();
    return s.Failure("cannot write", closeError);
  }
  if (s.direct) {
    return std::nullopt;
  }
  if (const auto reason = ReplaceTarget(s.target)) {
    s.RemoveTemporary();
    return s.name + ": cannot replace it: " + *reason;
  }
  s.haveTemporary = false;
  s.cleanup.reset();
  return std::nullopt;
}
