#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/ProgramRun.h"
#include "support/FileContents.h"

namespace kwc2hx::test {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// The program asks for libGLU only when it exports a model: the file names no such library.
TEST(WithoutGlu, TheProgramNeedsNoGraphicsLibraryToStart) {
  const std::string command = "readelf -d '" KWC2HX_BINARY_DIR "/kwc2hx'";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string dynamic;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) dynamic.append(buffer, n);
  ASSERT_EQ(::pclose(pipe), 0) << dynamic;
  ASSERT_THAT(dynamic, HasSubstr("(NEEDED)"));
  EXPECT_THAT(dynamic, Not(HasSubstr("libGLU")));
  EXPECT_THAT(dynamic, Not(HasSubstr("libOpenGL")));
  EXPECT_THAT(dynamic, Not(HasSubstr("libGL.")));
}

// The program run on a system without libGLU: everything but a model works, and a model asked for is
// refused before anything is read or made, naming the library.
class WithoutGluTest : public ProgramTest {
 protected:
  WithoutGluTest() : ProgramTest("without-glu") {}
  void SetUp() override {
    ProgramTest::SetUp();
    ::setenv("LD_PRELOAD", KWC2HX_HIDE_GLU, 1);
    // A sanitized program wants its runtime first; the stand-in for dlopen comes before it.
    const char* asan = std::getenv("ASAN_OPTIONS");
    ::setenv("ASAN_OPTIONS", (std::string(asan != nullptr ? asan : "") + ":verify_asan_link_order=0").c_str(),
             1);
  }
  void TearDown() override {
    ::unsetenv("LD_PRELOAD");
    ProgramTest::TearDown();
  }
};

constexpr char kMissing[] =
    "kwc2hx: error: the 3-D export needs the GLU library libGLU.so.1, which cannot be loaded "
    "(/nonexistent/libGLU.so.1: cannot open shared object file: No such file or directory); install it: "
    "libglu1-mesa on Debian and Ubuntu";

TEST_F(WithoutGluTest, EverythingButAModelWorks) {
  const std::string sample = KWC2HX_SOURCE_DIR "/examples/sample-aircraft.kwc";
  const ProgramResult version = Kwc2hx({"--version"});
  EXPECT_EQ(version.exitCode, 0) << version.err;
  const ProgramResult converted =
      Kwc2hx({"convert", sample, "--output-dir", "out", "--project", "trainer", "--preview", "--quiet"});
  EXPECT_EQ(converted.exitCode, 0) << converted.err;
  EXPECT_TRUE(std::filesystem::exists(dir_ / "out" / "trainer.hxa"));
  EXPECT_TRUE(std::filesystem::exists(dir_ / "out" / "trainer.svg"));
}

TEST_F(WithoutGluTest, AModelIsRefusedWithNothingMade) {
  const std::string sample = KWC2HX_SOURCE_DIR "/examples/sample-aircraft.kwc";
  const std::vector<std::vector<std::string>> runs = {
      {"export", sample, "-o", "models/trainer.glb"},
      {"export", sample, "-o", "-"},
      {"convert", sample, "--output-dir", "out", "--project", "trainer", "--glb"},
  };
  for (const std::vector<std::string>& args : runs) {
    SCOPED_TRACE(args[3]);
    const ProgramResult run = Kwc2hx(args);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.err, HasSubstr(kMissing));
    EXPECT_THAT(run.out, IsEmpty());
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      const std::string name = entry.path().filename().string();
      if (!name.starts_with(".kwc2hx-std")) left.push_back(name);
    }
    EXPECT_THAT(left, IsEmpty());
  }
}

}  // namespace
}  // namespace kwc2hx::test
