// On Windows: file names and arguments outside the ANSI code page (Cyrillic and CJK), both in
// process and through the real program's wide command line, and the program's console output,
// whose every line ends in CR LF whichever text it is.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "cli_run.h"

namespace {

namespace fs = std::filesystem;
using cli::RunTool;

constexpr std::string_view kTable = "param,min_value,max_value\r\n75,256,512\r\n";
constexpr std::string_view kConverted =
    "param,min_value,max_value,duration,damage_min,damage_max,dps_min,dps_max\r\n"
    "75,256,512,3,75,150,25,50\r\n";

fs::path Utf8Path(std::string_view name) {
  return {std::u8string(name.begin(), name.end())};
}

std::string Read(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class WindowsNames : public testing::Test {
 protected:
  void SetUp() override {
    m_folder = fs::temp_directory_path() /
               Utf8Path("quelmire-convert-имена-" + std::to_string(std::random_device()()));
    fs::create_directories(m_folder);
    std::ofstream(m_folder / Utf8Path("Яд.csv"), std::ios::binary) << kTable;
  }
  void TearDown() override { fs::remove_all(m_folder); }

  std::string InFolder(std::string_view name) const {
    const std::u8string text = (m_folder / Utf8Path(name)).u8string();
    return {text.begin(), text.end()};
  }

  // Runs the program through cmd, its output and messages together.
  static std::string RunProgram(const std::wstring& arguments) {
    std::wstring program = QUELMIRE_CONVERT_PROGRAM_W;
    if (!program.empty() && program.front() == L'/') {  // a Unix path, as Wine sees it from Z:
      for (wchar_t& c : program) {
        c = c == L'/' ? L'\\' : c;
      }
      program = L"Z:" + program;
    }
    std::FILE* pipe = _wpopen((L"\"\"" + program + L"\" " + arguments + L" 2>&1\"").c_str(), L"rb");
    EXPECT_NE(pipe, nullptr);
    std::string out;
    char buffer[512];
    for (std::size_t count = 0;
         pipe != nullptr && (count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
      out.append(buffer, count);
    }
    if (pipe != nullptr) {
      _pclose(pipe);
    }
    return out;
  }

  fs::path m_folder;
};

TEST_F(WindowsNames, CyrillicAndCjkNamesInProcess) {
  const auto result = RunTool({"damages", InFolder("Яд.csv"), "-o", InFolder("出力.csv")});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(Read(m_folder / Utf8Path("出力.csv")), kConverted);
}

TEST_F(WindowsNames, CyrillicAndCjkNamesThroughTheCommandLine) {
  const std::wstring folder = m_folder.wstring();
  const std::string out =
      RunProgram(L"damages \"" + folder + L"\\Яд.csv\" -o \"" + folder + L"\\出力.csv\"");
  EXPECT_EQ(out, "");
  EXPECT_EQ(Read(m_folder / L"出力.csv"), kConverted);
}

// Every line the program writes to a console ends the same way: one effect, the help and the
// messages alike.
TEST_F(WindowsNames, EveryConsoleLineEndsInCrLf) {
  for (const wchar_t* arguments : {L"damages 75 256 512", L"--help", L"damages -f json 75 256 512",
                                   L"damages x 1 1", L"damages -t nothing.csv", L"frobnicate"}) {
    SCOPED_TRACE(testing::Message() << "arguments " << fs::path(arguments).string());
    const std::string out = RunProgram(arguments);
    ASSERT_FALSE(out.empty());
    EXPECT_TRUE(out.ends_with("\r\n"));
    for (std::size_t at = out.find('\n'); at != std::string::npos; at = out.find('\n', at + 1)) {
      EXPECT_TRUE(at > 0 && out[at - 1] == '\r') << "a bare LF at " << at << " in " << out;
      EXPECT_FALSE(at > 1 && out[at - 2] == '\r') << "CR CR LF at " << at << " in " << out;
    }
  }
}

}  // namespace
