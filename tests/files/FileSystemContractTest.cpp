// What the writer relies on from its file seam, held against the real file system and the in-memory
// double alike: a double that drifted from the real thing would let the writer's tests pass over a fault.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "files/FileSystem.h"
#include "files/Folder.h"
#include "files/WriteError.h"
#include "support/MemoryFileSystem.h"
#include "texts/CompiledTexts.h"

namespace kwc2hx {
namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kAnySize = std::uint64_t{1} << 40;

// One file system under test: where its directory is, and how to put there something that is neither a
// file nor nothing (the real one: a FIFO; the double: a directory).
struct Subject {
  std::unique_ptr<FileSystem> files;
  std::string root;  // ends in a separator
  std::function<void(const std::string&)> makeOther;
  // Stays a no-op for the in-memory subject, whose braces give no fourth member, so TearDown can
  // call it for both subjects.
  std::function<void()> cleanUp = [] {};
};

using SubjectMaker = Subject (*)();

Subject RealFiles() {
  // The process id keeps test processes that run at the same time out of each other's directory. A
  // leftover directory of the same name is cleared first, since
  // ListingNamesFilesAndFoldersDirectlyInside expects to find nothing but its own entries.
  const fs::path root = fs::temp_directory_path() / ("kwc2hx-contract-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  return {MakePlatformFileSystem(), root.string() + "/",
          [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << path; },
          [root] { fs::remove_all(root); }};
}

Subject FilesInMemory() {
  auto files = std::make_unique<test::MemoryFileSystem>();
  // Taken before `files` is moved from. Moving the unique_ptr leaves the object where it is, so
  // the pointer held by the lambda stays valid as long as the Subject keeps its files.
  test::MemoryFileSystem* double_ = files.get();
  double_->directories.insert("/out");
  return {std::move(files), "/out/",
          [double_](const std::string& path) { double_->directories.insert(path); }};
}

// The parameter is a function, not a finished Subject, so every test builds its own file system in
// SetUp and no entries carry over from one test to the next.
class FileSystemContract : public ::testing::TestWithParam<SubjectMaker> {
 protected:
  void SetUp() override { subject_ = GetParam()(); }
  void TearDown() override { subject_.cleanUp(); }

  FileSystem& Files() { return *subject_.files; }
  std::string At(const std::string& name) const { return subject_.root + name; }

  void WriteFile(const std::string& name, const std::string& bytes) {
    std::unique_ptr<OutputFile> file = Files().Create(At(name));
    file->Write(bytes);
    file->Close();
  }

  // Sorted because the tests compare whole lists and should not depend on the order in which a
  // file system hands out its entries.
  std::vector<std::string> Listed() {
    std::vector<std::string> names = Files().List(subject_.root);
    std::sort(names.begin(), names.end());
    return names;
  }

  Subject subject_;
};

TEST_P(FileSystemContract, CreateNewIsExclusiveAndItsBytesReadBack) {
  std::unique_ptr<OutputFile> file = Files().CreateNew(At("a.hxp"));
  ASSERT_NE(file, nullptr);
  file->Write("one\r\n");
  file->Write("two\r\n");
  file->Close();
  EXPECT_EQ(Files().CreateNew(At("a.hxp")), nullptr) << "a second exclusive create of one name";
  EXPECT_EQ(Files().Read(At("a.hxp"), kAnySize), "one\r\ntwo\r\n");
  EXPECT_EQ(Files().Kind(At("a.hxp")), EntryKind::kFile);
}

TEST_P(FileSystemContract, CreateEmptiesAnExistingFile) {
  WriteFile("p.hxa", "a longer old text");
  WriteFile("p.hxa", "new");
  EXPECT_EQ(Files().Read(At("p.hxa"), kAnySize), "new");
}

TEST_P(FileSystemContract, ReplaceMovesOverAFileAndIntoAFreeName) {
  WriteFile("staged", "new");
  WriteFile("target", "old");
  Files().Replace(At("staged"), At("target"));
  EXPECT_EQ(Files().Kind(At("staged")), EntryKind::kNothing);
  EXPECT_EQ(Files().Read(At("target"), kAnySize), "new");

  Files().Replace(At("target"), At("free"));
  EXPECT_EQ(Files().Read(At("free"), kAnySize), "new");
  EXPECT_EQ(Files().Kind(At("target")), EntryKind::kNothing);
  EXPECT_THROW(Files().Replace(At("gone"), At("free")), WriteError);
}

TEST_P(FileSystemContract, SomethingThatIsNoFileIsRefused) {
  subject_.makeOther(At("odd"));
  EXPECT_EQ(Files().Kind(At("odd")), EntryKind::kOther);
  EXPECT_EQ(Files().Read(At("odd"), kAnySize), std::nullopt);
  EXPECT_THROW(Files().OpenToWriteOver(At("odd")), WriteError);
  EXPECT_THROW(Files().OpenToWriteOver(At("missing")), WriteError);
  EXPECT_EQ(Files().Kind(At("missing")), EntryKind::kNothing);
  EXPECT_EQ(Files().Read(At("missing"), kAnySize), std::nullopt);
}

// A file of the directory compared with what a run would write: read at any offset through its own
// handle, which tells what it is and whether anything was written into it since it was opened.
TEST_P(FileSystemContract, AnExistingFileIsReadThroughItsOwnHandle) {
  WriteFile("a.hxp", "0123456789");
  std::unique_ptr<ExistingFile> existing = Files().OpenExisting(At("a.hxp"));
  ASSERT_NE(existing, nullptr);
  EXPECT_EQ(existing->Status().kind, EntryKind::kFile);
  EXPECT_EQ(existing->Status().size, 10u);
  EXPECT_EQ(existing->Status().identity, Files().Status(At("a.hxp")).identity);
  char piece[8];
  ASSERT_EQ(existing->ReadAt(3, piece, 4), 4u);
  EXPECT_EQ(std::string(piece, 4), "3456");
  EXPECT_EQ(existing->ReadAt(8, piece, sizeof piece), 2u);
  EXPECT_EQ(existing->ReadAt(10, piece, sizeof piece), 0u);
  EXPECT_TRUE(existing->Unchanged());
  std::unique_ptr<OutputFile> over = Files().OpenToWriteOver(At("a.hxp"));
  over->Write("changed");
  over->Close();
  EXPECT_FALSE(existing->Unchanged());

  subject_.makeOther(At("odd"));
  EXPECT_EQ(Files().OpenExisting(At("odd")), nullptr);
  EXPECT_EQ(Files().OpenExisting(At("missing")), nullptr);
}

TEST_P(FileSystemContract, WritingOverKeepsTheFileAndEmptiesItFirst) {
  WriteFile("held.hxa", "a longer old text");
  std::unique_ptr<OutputFile> file = Files().OpenToWriteOver(At("held.hxa"));
  file->Write("new");
  file->Close();
  EXPECT_EQ(Files().Read(At("held.hxa"), kAnySize), "new");
}

TEST_P(FileSystemContract, ListingNamesFilesAndFoldersDirectlyInside) {
  WriteFile("b.hxc", "");
  WriteFile("a.hxa", "");
  ASSERT_TRUE(Files().MakeHiddenDirectory(At(".staging")));
  EXPECT_FALSE(Files().MakeHiddenDirectory(At(".staging"))) << "a folder made twice";
  WriteFile(".staging/inside.hxp", "");
  // The file inside .staging must not appear, as the listing does not descend. The dot sorts
  // before the letters, so the folder comes first.
  EXPECT_EQ(Listed(), (std::vector<std::string>{".staging", "a.hxa", "b.hxc"}));
  EXPECT_EQ(Files().Kind(At(".staging")), EntryKind::kOther);

  // The order matters from here: removal is refused while inside.hxp exists, and succeeds once
  // that file is gone.
  EXPECT_THROW(Files().RemoveEmptyDirectory(At(".staging")), WriteError) << "a folder that holds a file";
  Files().Remove(At(".staging/inside.hxp"));
  Files().RemoveEmptyDirectory(At(".staging"));
  Files().Remove(At("b.hxc"));
  EXPECT_EQ(Listed(), (std::vector<std::string>{"a.hxa"}));
  EXPECT_THROW(Files().Remove(At("b.hxc")), WriteError);
}

// A journal binds each step to the file it acts on: an identity stays with a file through a rename, and
// a file put in its place, or the same name made again, has another.
TEST_P(FileSystemContract, AnIdentityFollowsTheFileNotItsName) {
  WriteFile("staged", "new");
  const FileIdentity staged = Files().Status(At("staged")).identity;
  ASSERT_TRUE(staged.Known());
  Files().Replace(At("staged"), At("target"));
  EXPECT_TRUE(staged.Matches(Files().Status(At("target")).identity));

  WriteFile("other", "new");
  EXPECT_FALSE(staged.Matches(Files().Status(At("other")).identity)) << "another file of the same bytes";
  Files().Replace(At("other"), At("target"));
  EXPECT_FALSE(staged.Matches(Files().Status(At("target")).identity)) << "a file put in its place";
  EXPECT_FALSE(Files().Status(At("missing")).identity.Known());
}

// A staged file that replaces a private one is private from its creation on.
TEST_P(FileSystemContract, ANewFileIsBornWithThePermissionsOfTheOneItReplaces) {
  WriteFile("old.hxa", "old");
  EntryStatus old = Files().Status(At("old.hxa"));
  old.mode = 0600;
  std::unique_ptr<OutputFile> file = Files().CreateNew(At("new.hxa"), false, &old);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(Files().Status(At("new.hxa")).mode & 0777, 0600u) << "before a byte is written";
  file->Close();
  EXPECT_EQ(Files().Status(At("new.hxa")).mode & 0777, 0600u);
}

// A file larger than the reader allows is not read at all.
TEST_P(FileSystemContract, ReadingStopsAtItsBound) {
  WriteFile("p.hxa", "0123456789");
  EXPECT_EQ(Files().Read(At("p.hxa"), 10), "0123456789");
  EXPECT_EQ(Files().Read(At("p.hxa"), 9), std::nullopt);
  EXPECT_EQ(Files().Status(At("p.hxa")).size, 10u);
}

// Work inside a folder goes through the folder: what it makes, reads, moves out and removes.
TEST_P(FileSystemContract, AFolderOfOursIsWorkedInThroughItsHandle) {
  ASSERT_TRUE(Files().MakeHiddenDirectory(At(".staging")));
  std::unique_ptr<Folder> folder = Files().OpenFolder(At(".staging"));
  ASSERT_NE(folder, nullptr);
  EXPECT_EQ(folder->PathOf("a.hxp"), At(".staging") + folder->Separator() + "a.hxp");
  std::unique_ptr<OutputFile> file = folder->CreateNew("a.hxp", nullptr);
  ASSERT_NE(file, nullptr);
  file->Write("bytes");
  file->Close();
  EXPECT_EQ(folder->CreateNew("a.hxp", nullptr), nullptr) << "a second exclusive create of one name";
  EXPECT_EQ(folder->List(), std::vector<std::string>{"a.hxp"});
  EXPECT_EQ(folder->Status("a.hxp").kind, EntryKind::kFile);
  EXPECT_EQ(folder->Read("a.hxp", 5), "bytes");
  EXPECT_EQ(folder->Read("a.hxp", 4), std::nullopt);
  folder->Sync();
  folder->MoveOut("a.hxp", At("a.hxp"));
  EXPECT_EQ(Files().Read(At("a.hxp"), kAnySize), "bytes");
  EXPECT_EQ(folder->Status("a.hxp").kind, EntryKind::kNothing);
  EXPECT_THROW(folder->Remove("a.hxp"), WriteError);
  folder.reset();
  Files().RemoveEmptyDirectory(At(".staging"));

  WriteFile("plain", "");
  EXPECT_EQ(Files().OpenFolder(At("plain")), nullptr) << "a file is no folder";
  EXPECT_THAT(EnglishText(Files().WhyNoFolder(At("plain"))), ::testing::HasSubstr("not a folder"));
  EXPECT_EQ(Files().OpenFolder(At("missing")), nullptr);
}

INSTANTIATE_TEST_SUITE_P(, FileSystemContract, ::testing::Values(&RealFiles, &FilesInMemory),
                         [](const ::testing::TestParamInfo<SubjectMaker>& info) {
                           // Function pointers have no readable form, so the maker's address is
                           // compared to give each run a name that tells which file system failed.
                           return info.param == &RealFiles ? std::string("RealFiles")
                                                           : std::string("FilesInMemory");
                         });

}  // namespace
}  // namespace kwc2hx
