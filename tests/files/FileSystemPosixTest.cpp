#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

#include <chrono>
#include <functional>

#include "files/FileSystem.h"
#include "files/Folder.h"
#include "files/WriteError.h"
#include "support/FileContents.h"
#include "texts/CompiledTexts.h"

namespace kwc2hx {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

class FileSystemPosix : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("kwc2hx-sink-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  fs::path dir_;
  std::unique_ptr<FileSystem> sink_ = MakePlatformFileSystem();
};

TEST_F(FileSystemPosix, WritesExactBytesAndReplacesAnExistingFile) {
  const std::string path = Path("a.hxp");
  // Longer than the first flushed piece, so the check after Flush shows whether Create emptied the
  // file. The final content of 200010 bytes would cover all 100000 old ones and hide a missing
  // truncation.
  std::ofstream(path) << std::string(100000, 'x');
  // Small pieces, a piece larger than any buffer, and bytes a text mode would change.
  const std::string big(200000, 'b');
  auto file = sink_->Create(path);
  file->Write("one\r\n");
  file->Flush();
  EXPECT_EQ(test::ReadWholeFile(path), "one\r\n");
  // The explicit length keeps the zero byte; built from the literal alone, the view would be
  // empty.
  file->Write(std::string_view("\0\n", 2));
  file->Write(big);
  file->Write("end");
  file->Close();
  EXPECT_EQ(test::ReadWholeFile(path), std::string("one\r\n\0\n", 7) + big + "end");
}

// The file's buffer starts small and grows to 64 KiB; writes of any size around those steps arrive
// whole and in order.
TEST_F(FileSystemPosix, WritesOfAnySizeArriveInOrder) {
  const std::string path = Path("c.hxp");
  auto file = sink_->Create(path);
  std::string expected;
  const std::size_t sizes[] = {1,     511,   2,  1000,  3000, 60000,  1535, 1,
                               65535, 65536, 17, 70000, 0,    131072, 300};
  for (const std::size_t size : sizes) {
    std::string piece;
    // The letters run on across pieces with a period of 23. As 65536 leaves 9 when divided by 23,
    // a lost or repeated 64 KiB block shifts the pattern and cannot go unnoticed.
    for (std::size_t i = 0; i < size; ++i) piece += static_cast<char>('a' + (expected.size() + i) % 23);
    file->Write(piece);
    expected += piece;
    // One flush midway, with more pieces to follow, checks that writing resumes at the right place
    // afterwards.
    if (size == 17) {
      file->Flush();
      EXPECT_EQ(test::ReadWholeFile(path), expected);
    }
  }
  file->Close();
  EXPECT_EQ(test::ReadWholeFile(path), expected);
}

TEST_F(FileSystemPosix, UnwrittenBytesStayWhenTheFileIsDroppedUnclosed) {
  const std::string path = Path("b.hxc");
  // The temporary is destroyed at the end of this statement without Close, so its destructor has
  // to hand over the buffered bytes.
  sink_->Create(path)->Write("kept\r\n");
  EXPECT_EQ(test::ReadWholeFile(path), "kept\r\n");
}

TEST_F(FileSystemPosix, FailuresNameTheFileAndTheSystemsReason) {
  const std::string taken = Path("taken.hxa");
  fs::create_directory(taken);
  try {
    sink_->Create(taken);
    ADD_FAILURE() << "a directory was opened as a file";
  } catch (const WriteError& e) {
    EXPECT_EQ(e.Path(), taken);
    EXPECT_EQ(std::string(e.what()), "cannot write " + taken + ": Is a directory");
  }

  EXPECT_THROW(sink_->Create(Path("missing/x.hxp")), WriteError);

  const std::string full = Path("full.hxa");
  // Every write to /dev/full fails with "no space left", while opening it succeeds. The link gives
  // it a path in the test's directory, which the error must name.
  fs::create_symlink("/dev/full", full);
  auto file = sink_->Create(full);
  // Stands outside the try block: so short a line stays in the buffer, and the failure surfaces
  // only at Close.
  file->Write("line\r\n");
  try {
    file->Close();
    ADD_FAILURE() << "a full disk passed as success";
  } catch (const WriteError& e) {
    EXPECT_THAT(e.what(), HasSubstr(full + ": No space left on device"));
  }
  auto flushed = sink_->Create(full);
  flushed->Write("line\r\n");
  EXPECT_THROW(flushed->Flush(), WriteError);
}

// A folder reached through its handle stays the folder it was when opened: a link put in its place
// afterwards does not redirect what is made or removed in it, and a link is never opened as a folder.
TEST_F(FileSystemPosix, AFolderSwappedForALinkDoesNotRedirectTheWorkInIt) {
  fs::create_directories(dir_ / "outside");
  fs::create_directory_symlink("outside", dir_ / "link");
  EXPECT_EQ(sink_->OpenFolder(Path("link")), nullptr);
  EXPECT_THAT(EnglishText(sink_->WhyNoFolder(Path("link"))), HasSubstr("symbolic link"));

  fs::create_directories(dir_ / ".staging");
  std::unique_ptr<Folder> folder = sink_->OpenFolder(Path(".staging"));
  ASSERT_NE(folder, nullptr);
  fs::rename(dir_ / ".staging", dir_ / "moved");
  fs::create_directory_symlink("outside", dir_ / ".staging");
  folder->CreateNew("a.hxp", nullptr)->Close();
  EXPECT_TRUE(fs::exists(dir_ / "moved" / "a.hxp"));
  EXPECT_TRUE(fs::is_empty(dir_ / "outside"));
  // A link inside is removed itself, never what it names.
  fs::create_symlink("../outside", dir_ / "moved" / "inner");
  folder->Remove("inner");
  EXPECT_TRUE(fs::exists(dir_ / "outside"));
}

// Only a plain file serves as the lock; anything else at its name ends the wait at once, naming it.
TEST_F(FileSystemPosix, ALockThatIsNoFileFailsAtOnce) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
  };
  const Case cases[] = {
      {"a pipe", [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }},
      {"a directory", [](const fs::path& path) { fs::create_directory(path); }},
      {"a link", [](const fs::path& path) { fs::create_symlink("elsewhere", path); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path lock = dir_ / ".kwc2hx-lock";
    fs::remove_all(lock);
    c.make(lock);
    const auto started = std::chrono::steady_clock::now();
    try {
      sink_->Lock(
          lock.string(), std::chrono::seconds(5), [] {}, [] {});
      ADD_FAILURE() << "taken";
    } catch (const WriteError& e) {
      EXPECT_THAT(e.what(), HasSubstr(lock.string())) << e.what();
      EXPECT_THAT(e.what(), HasSubstr("remove it")) << e.what();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
  }
}

}  // namespace
}  // namespace kwc2hx
