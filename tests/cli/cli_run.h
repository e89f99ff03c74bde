// Runs quelmire-convert in process, as its main() would, with standard input from a string and the
// standard output and error caught, in the folder of the table fixtures.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "cli/byte_streams.h"
#include "cli/run.h"

namespace cli {

struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
};

// Standard input arrives in reads of at most `chunk` bytes.
inline RunResult RunTool(const std::vector<std::string>& arguments, std::string_view input = {},
                         std::size_t chunk = static_cast<std::size_t>(-1)) {
  MemorySource in(input, chunk);
  StringSink out;
  StringSink err;
  RunResult result;
  result.status = RunConvert(arguments, {in, out, err});
  result.out = std::move(out.text);
  result.err = std::move(err.text);
  return result;
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  EXPECT_TRUE(file) << "cannot read " << path;
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Every test starts in the fixtures' folder, so that the messages name the files as given.
class InTablesFolder : public testing::Test {
 protected:
  void SetUp() override { std::filesystem::current_path(QUELMIRE_CLI_TABLES); }
};

}  // namespace cli
