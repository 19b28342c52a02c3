#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace kwc2hx::test {

struct ProgramResult {
  int exitCode = -1;  // -1 when the program did not exit by itself (a signal)
  std::string out;
  std::string err;
};

// Runs the built kwc2hx program in `workDir` with `args`, standard input read from `input` (nothing
// unless told), and what it printed captured.
ProgramResult RunKwc2hx(const std::filesystem::path& workDir, const std::vector<std::string>& args,
                        const std::filesystem::path& input = "/dev/null");

// A test that runs the program in a fresh directory of its own, removed afterwards; `kind` names the
// directory ("kwc2hx-convert-<test>").
class ProgramTest : public ::testing::Test {
 protected:
  explicit ProgramTest(const char* kind) : kind_(kind) {}
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           (std::string("kwc2hx-") + kind_ + "-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  ProgramResult Kwc2hx(const std::vector<std::string>& args) const { return RunKwc2hx(dir_, args); }
  ProgramResult Kwc2hxReading(const std::filesystem::path& input,
                              const std::vector<std::string>& args) const {
    return RunKwc2hx(dir_, args, input);
  }

  std::filesystem::path dir_;

 private:
  const char* kind_;
};

}  // namespace kwc2hx::test
