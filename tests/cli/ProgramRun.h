#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kwc2hx::test {

struct ProgramResult {
  int exitCode = -1;  // -1 when the program did not exit by itself (a signal)
  std::string out;
  std::string err;
};

// Runs the built kwc2hx program in `workDir` with `args`, no standard input, and what it printed captured.
ProgramResult RunKwc2hx(const std::filesystem::path& workDir, const std::vector<std::string>& args);

// The whole file as bytes; empty when it cannot be read.

}  // namespace kwc2hx::test
