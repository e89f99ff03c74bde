// The files the tool opens by name: the table it reads and the file `-o` writes. Names are UTF-8 on
// every system (wide names on Windows are made from them here).
//
// OutputFile writes so that nothing at the path is harmed. A regular file (or a symbolic link to
// one, which is followed) is written under a temporary name in the same folder, given the old
// file's mode and, where the system allows, its owner and group, and renamed over it only once
// the whole output is written; a file the user may not write is refused, as a shell redirect
// would be. Anything else (a device, a FIFO, /dev/stdout) is written straight, never replaced.
// SIGINT, SIGTERM and SIGHUP during the run remove the temporary and leave the old file as it
// was. A hard link is not kept: the path gets the new file, other names keep the old one.
// What is written and when to give up are the caller's.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "cli/byte_streams.h"

// The path a UTF-8 name stands for.
std::filesystem::path PathFromUtf8(std::string_view name);

// Opens a file to read in binary mode; null with errno set if it cannot be.
std::FILE* OpenForReading(std::string_view name);

// The text of an errno value, for the messages.
std::string SystemReason(int error);

class OutputFile {
 public:
  explicit OutputFile(std::string name);
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  // Removes the temporary of an output never committed; the old file stays as it was.
  ~OutputFile();

  // Gets the path ready to write; on failure, the message (without the program's name).
  std::optional<std::string> Open();
  ByteSink& Sink();
  // Puts the complete output in place; on failure, the message.
  std::optional<std::string> Commit();

 private:
  struct State;
  std::unique_ptr<State> m_state;
};
