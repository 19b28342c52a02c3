#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "files/FileIdentity.h"

namespace kwc2hx::test {

struct ProgramResult {
  int exitCode = -1;  // -1 when the program did not exit by itself (a signal)
  std::string out;
  std::string err;
};

// Runs the built kwc2hx program in `workDir` with `args`, standard input read from `input` (nothing
// unless told), and what it printed captured. The user's language and terminal width are left out of
// its environment: it speaks English (LC_ALL=C) and lays out its help for 80 columns, unless
// `environment` ("LANG=de_DE.UTF-8", "COLUMNS=60") says otherwise.
ProgramResult RunKwc2hx(const std::filesystem::path& workDir, const std::vector<std::string>& args,
                        const std::filesystem::path& input = "/dev/null",
                        const std::vector<std::string>& environment = {});

// A run of the program that may not end by itself: after `patience` it is killed, so that a run that
// blocks fails its case rather than stalling the suite.
struct WatchedRun {
  int exitCode = -1;  // -1 when it did not exit by itself
  bool endedInTime = true;
  std::string err;
};
struct Watch {
  std::chrono::seconds patience{10};
  std::vector<std::string> before = {};  // words run in front of the program: setpriv and its options
  rlim_t memoryLimit = 0;  // a bound on its address space; none under sanitizers, which reserve more
  // Called again and again while it runs, with its process and the file its stderr goes to.
  std::function<void(pid_t, const std::filesystem::path& err)> whileRunning = {};
};
// Runs the built program in `workDir` with `args`, standard input empty, the messages in English (as
// RunKwc2hx), new files as a umask of 022 makes them.
WatchedRun RunKwc2hxWatched(const std::filesystem::path& workDir, const std::vector<std::string>& args,
                            const Watch& watch = {});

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
  ProgramResult Kwc2hxWith(const std::vector<std::string>& environment,
                           const std::vector<std::string>& args) const {
    return RunKwc2hx(dir_, args, "/dev/null", environment);
  }

  std::filesystem::path dir_;

 private:
  const char* kind_;
};

// The identity the program takes of the file at `path` on Linux, as a journal records it.
inline FileIdentity IdentityOf(const std::filesystem::path& path) {
  struct stat status {};
  EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
  return {FileIdentity::System::kPosix, static_cast<std::uint64_t>(status.st_dev),
          static_cast<std::uint64_t>(status.st_ino), static_cast<std::uint64_t>(status.st_size),
          static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec};
}

}  // namespace kwc2hx::test
