// What --output does to each kind of thing that may already be at its path: a symbolic link, a
// file with its own mode and owner, a file the user may not write, a hard link, a FIFO, device
// nodes, a pipe named through /proc; and what a signal in the middle of a run and a failed write
// leave behind. Everything is made in a private temporary folder; the device nodes are made there
// with mknod, never the system's own.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "cli/byte_streams.h"
#include "cli/run.h"
#include "cli_run.h"

namespace {

namespace fs = std::filesystem;
using cli::ReadFile;
using cli::RunTool;

constexpr const char* kWorkedExample =
    "duration: 3\ndamage_min: 75\ndamage_max: 150\ndps_min: 25\ndps_max: 50\n";
const std::vector<std::string> kExample = {"damages", "75", "256", "512", "-o"};

std::vector<std::string> ExampleTo(const fs::path& path) {
  std::vector<std::string> arguments = kExample;
  arguments.push_back(path.string());
  return arguments;
}

void WriteFile(const fs::path& path, std::string_view text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
}

// Everything there is to read on a descriptor, which it then closes.
std::string ReadAll(int fd) {
  std::string text;
  char buffer[512];
  for (ssize_t count = 0; (count = read(fd, buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<std::size_t>(count));
  }
  close(fd);
  return text;
}

class OutputPaths : public testing::Test {
 protected:
  void SetUp() override {
    m_folder = fs::temp_directory_path() /
               ("quelmire-convert-paths-" + std::to_string(std::random_device()()));
    fs::create_directories(m_folder);
    // Open to every user, for the test that drops its privileges.
    fs::permissions(m_folder, fs::perms::all);
  }
  void TearDown() override { fs::remove_all(m_folder); }

  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_folder)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path m_folder;
};

TEST_F(OutputPaths, ASymbolicLinkIsFollowedAndKept) {
  const fs::path real = m_folder / "real.csv";
  WriteFile(real, "old\n");
  fs::create_symlink("real.csv", m_folder / "link.csv");
  fs::create_symlink("later.csv", m_folder / "dangling.csv");
  for (const char* name : {"link.csv", "dangling.csv"}) {
    SCOPED_TRACE(name);
    const auto result = RunTool(ExampleTo(m_folder / name));
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(fs::is_symlink(m_folder / name));
    EXPECT_EQ(ReadFile(m_folder / name), kWorkedExample);
  }
  EXPECT_EQ(ReadFile(real), kWorkedExample);
  EXPECT_EQ(Entries(),
            (std::vector<std::string>{"dangling.csv", "later.csv", "link.csv", "real.csv"}));
}

TEST_F(OutputPaths, AFileKeepsItsModeAndOwner) {
  const fs::path target = m_folder / "out.csv";
  for (const mode_t mode : {0600U, 0640U, 0751U, 0444U}) {
    SCOPED_TRACE(mode);
    fs::remove(target);
    WriteFile(target, "old\n");
    ASSERT_EQ(chmod(target.c_str(), mode), 0);
    const bool root = geteuid() == 0;
    if (root) {
      ASSERT_EQ(chown(target.c_str(), 65534, 65534), 0);
    }
    if (!root && (mode & S_IWUSR) == 0) {
      continue;  // refused: the test below
    }
    const auto result = RunTool(ExampleTo(target));
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(ReadFile(target), kWorkedExample);
    struct stat after {};
    ASSERT_EQ(stat(target.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, mode);
    if (root) {
      EXPECT_EQ(after.st_uid, 65534U);
      EXPECT_EQ(after.st_gid, 65534U);
    }
  }
  EXPECT_EQ(Entries(), std::vector<std::string>{"out.csv"});
}

// A new file gets the mode the user's umask leaves, as a shell redirect would give it.
TEST_F(OutputPaths, ANewFileFollowsTheUmask) {
  const mode_t old = umask(027);
  const auto result = RunTool(ExampleTo(m_folder / "new.csv"));
  umask(old);
  EXPECT_EQ(result.status, 0) << result.err;
  struct stat made {};
  ASSERT_EQ(stat((m_folder / "new.csv").c_str(), &made), 0);
  EXPECT_EQ(made.st_mode & 0777, 0640U);
}

// A write-protected file is refused to a user, as a shell redirect is: run as nobody, in a child
// that drops its privileges when the test runs as root.
TEST_F(OutputPaths, AWriteProtectedFileIsRefusedToAUser) {
  const fs::path target = m_folder / "locked.csv";
  WriteFile(target, "old\n");
  ASSERT_EQ(chmod(target.c_str(), 0444), 0);
  std::array<int, 2> pipeEnds{};
  ASSERT_EQ(pipe(pipeEnds.data()), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeEnds[0]);
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
      _exit(77);
    }
    const auto result = RunTool(ExampleTo(target));
    static_cast<void>(write(pipeEnds[1], result.err.data(), result.err.size()));
    _exit(result.status);
  }
  close(pipeEnds[1]);
  const std::string err = ReadAll(pipeEnds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) {
    GTEST_SKIP() << "the system refuses to let the test drop to user nobody";
  }
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(err, "quelmire-convert: " + target.string() + ": cannot write: Permission denied\n");
  EXPECT_EQ(ReadFile(target), "old\n");
  EXPECT_EQ(Entries(), std::vector<std::string>{"locked.csv"});
}

// A hard link is not kept (the manual page says so): the path gets the new file, the other name
// keeps the old one whole.
TEST_F(OutputPaths, AHardLinkIsSplitWithTheOldFileWhole) {
  WriteFile(m_folder / "first.csv", "old\n");
  fs::create_hard_link(m_folder / "first.csv", m_folder / "second.csv");
  const auto result = RunTool(ExampleTo(m_folder / "second.csv"));
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(ReadFile(m_folder / "second.csv"), kWorkedExample);
  EXPECT_EQ(ReadFile(m_folder / "first.csv"), "old\n");
}

// The FIFO's reading end is opened first, without waiting, so that the write end opens at once
// and the output (smaller than a pipe's buffer) waits there to be read.
TEST_F(OutputPaths, AFifoIsWrittenThrough) {
  const fs::path fifo = m_folder / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const auto result = RunTool(ExampleTo(fifo));
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(ReadAll(reader), kWorkedExample);
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(Entries(), std::vector<std::string>{"fifo"});
}

// What /dev/stdout is: a name for an open pipe, here the test's own through /proc.
TEST_F(OutputPaths, APipeNamedThroughProcIsWrittenThrough) {
  std::array<int, 2> pipeEnds{};
  ASSERT_EQ(pipe(pipeEnds.data()), 0);
  const auto result = RunTool(ExampleTo("/proc/self/fd/" + std::to_string(pipeEnds[1])));
  close(pipeEnds[1]);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(ReadAll(pipeEnds[0]), kWorkedExample);
}

// The null and full devices, made in the private folder: written through, never replaced, and a
// full device's failure reported with its reason.
TEST_F(OutputPaths, DeviceNodesAreWrittenThroughAndKept) {
  const fs::path null = m_folder / "null";
  const fs::path full = m_folder / "full";
  if (mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0 ||
      mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) {
    GTEST_SKIP() << "mknod is refused here (" << std::strerror(errno)
                 << "): device nodes need CAP_MKNOD";
  }
  const auto toNull = RunTool(ExampleTo(null));
  EXPECT_EQ(toNull.status, 0) << toNull.err;
  EXPECT_EQ(toNull.err, "");
  const std::string table = (fs::path(QUELMIRE_CLI_TABLES) / "order.csv").string();
  const auto toFull = RunTool({"damages", "-t", table, "-o", full.string()});
  EXPECT_EQ(toFull.status, 1);
  EXPECT_EQ(toFull.err,
            "quelmire-convert: " + full.string() + ": cannot write: No space left on device\n");
  for (const fs::path& node : {null, full}) {
    EXPECT_TRUE(fs::is_character_file(node)) << node;
  }
  EXPECT_EQ(Entries(), (std::vector<std::string>{"full", "null"}));
}

// A source that counts what is read of a long table, and a sink whose writes fail as a closed
// pipe's do.
class CountingSource final : public ByteSource {
 public:
  explicit CountingSource(std::string_view bytes) : m_memory(bytes) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    const std::size_t count = m_memory.Read(buffer, size);
    read += count;
    return count;
  }
  std::size_t read = 0;

 private:
  MemorySource m_memory;
};

class ClosedPipe final : public ByteSink {
 public:
  bool Write(std::string_view) override { return false; }
  int LastError() const override { return EPIPE; }
};

TEST(FailedWrite, StopsTheRunAtOnce) {
  std::string table = "param,min_value,max_value\n";
  while (table.size() < (std::size_t{16} << 20)) {
    table += "75,256,512\n";
  }
  CountingSource in(table);
  ClosedPipe out;
  StringSink err;
  const int status = RunConvert({"damages", "-t", "-"}, {in, out, err});
  EXPECT_EQ(status, 1);
  EXPECT_EQ(err.text, "quelmire-convert: standard output: cannot write: Broken pipe\n");
  EXPECT_LT(in.read, std::size_t{1} << 20) << "read on after the write failed";
}

// A signal in the middle of a run, the real program reading a table from a pipe that has not
// ended: the temporary goes, the old file stays as it was, and the program ends by the signal.
class Interrupted : public OutputPaths, public testing::WithParamInterface<int> {};

TEST_P(Interrupted, LeavesTheOldFileAndNoTemporary) {
  const int signal = GetParam();
  const fs::path target = m_folder / "out.csv";
  WriteFile(target, "as it was\n");
  std::array<int, 2> input{};
  ASSERT_EQ(pipe(input.data()), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(input[0], STDIN_FILENO);
    close(input[0]);
    close(input[1]);
    std::signal(signal, SIG_DFL);
    execl(QUELMIRE_CONVERT_PROGRAM, "quelmire-convert", "damages", "-t", "-", "-o", target.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(input[0]);
  std::string rows = "param,min_value,max_value\n";
  while (rows.size() < (std::size_t{1} << 20)) {
    rows += "75,256,512\n";
  }
  ASSERT_EQ(write(input[1], rows.data(), rows.size()), static_cast<ssize_t>(rows.size()));
  // Waits until the temporary holds some of the output, so that the run is well under way.
  bool underWay = false;
  for (int wait = 0; wait < 1000 && !underWay; ++wait) {
    for (const auto& entry : fs::directory_iterator(m_folder)) {
      std::error_code error;
      underWay = underWay ||
                 (entry.path().extension() == ".tmp" && fs::file_size(entry.path(), error) > 0);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(underWay) << "no temporary was written";
  kill(child, signal);
  close(input[1]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
  EXPECT_EQ(ReadFile(target), "as it was\n");
  EXPECT_EQ(Entries(), std::vector<std::string>{"out.csv"});
}

INSTANTIATE_TEST_SUITE_P(Signals, Interrupted, testing::Values(SIGINT, SIGTERM, SIGHUP));

}  // namespace
