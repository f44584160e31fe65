// Helpers for the tool tests: temporary folders and running the tools as child processes.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace qbtest {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct RunResult {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
};

// Runs a program (no shell) and waits for it.
RunResult Run(const std::vector<std::string>& argv);
// Runs a command line through /bin/sh, for pipelines of standard tools.
RunResult RunShell(const std::string& command);

void WriteFile(const std::filesystem::path& p, const std::string& bytes);
std::string ReadFileOrEmpty(const std::filesystem::path& p);

// A child process whose stdout we read line by line; killed (SIGTERM) when destroyed.
class Child {
 public:
  explicit Child(const std::vector<std::string>& argv);
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  // The next stdout line, or empty after `timeoutSeconds` or at end of output.
  std::string ReadLine(double timeoutSeconds);

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string buffered_;
};

}  // namespace qbtest
