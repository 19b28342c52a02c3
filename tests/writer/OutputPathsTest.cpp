// Part names come from the exchange file, so they may hold anything. These conversions write real files
// and prove that whatever the names, every file lies directly in the output directory, no two parts
// share a file, and the project file references exactly the files written.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "exchange/Windows1252.h"
#include "files/FileSystem.h"
#include "files/WriteError.h"
#include "support/DesignBuilder.h"
#include "support/FileContents.h"
#include "writer/ProjectWriter.h"

namespace kwc2hx {
namespace {

namespace fs = std::filesystem;

using test::MakePart;
using test::Point;

// Passes everything on to the platform's file system and keeps the paths the staged files are put in
// place under (its folders are worked in by path, so that their renames come here too), so that the names can
// be checked for what Windows would read as a separator even where this system does not.
class RecordingSink : public FileSystem {
 public:
  explicit RecordingSink(FileSystem& files) : files_(files) {}
  std::unique_ptr<OutputFile> Create(const std::string& path) override { return files_.Create(path); }
  std::unique_ptr<OutputFile> CreateNew(const std::string& path, bool hidden,
                                        const EntryStatus* replacing) override {
    return files_.CreateNew(path, hidden, replacing);
  }
  std::unique_ptr<OutputFile> OpenToWriteOver(const std::string& path) override {
    return files_.OpenToWriteOver(path);
  }
  std::vector<std::string> List(const std::string& directory) override { return files_.List(directory); }
  std::optional<std::string> Read(const std::string& path, std::uint64_t limit, bool own) override {
    return files_.Read(path, limit, own);
  }
  EntryStatus Status(const std::string& path) override { return files_.Status(path); }
  void Replace(const std::string& from, const std::string& to) override {
    files_.Replace(from, to);
    if (to.find(".kwc2hx-staging-") == std::string::npos) created.push_back(to);
  }
  void Remove(const std::string& path) override { files_.Remove(path); }
  bool MakeHiddenDirectory(const std::string& path) override { return files_.MakeHiddenDirectory(path); }
  void RemoveEmptyDirectory(const std::string& path) override { files_.RemoveEmptyDirectory(path); }
  void SyncFolder(const std::string& folder) override { files_.SyncFolder(folder); }
  void SyncDirectory(const std::string& directory) override { files_.SyncDirectory(directory); }
  std::unique_ptr<DirectoryLock> Lock(const std::string& path, std::chrono::milliseconds patience,
                                      const std::function<void()>& waiting,
                                      const std::function<void()>& stopRequested) override {
    return files_.Lock(path, patience, waiting, stopRequested);
  }
  const FileNames& Names() const override { return files_.Names(); }
  std::vector<std::string> created;

 private:
  FileSystem& files_;
};

std::string Folded(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(bytes.substr(start, end - start));
  }
  return lines;
}

// The text of a line `"text"` + `tail`, or the whole line when it does not have that form.
std::string Quoted(const std::string& line, const std::string& head, const std::string& tail) {
  if (line.size() < head.size() + tail.size() || line.compare(0, head.size(), head) != 0 ||
      line.compare(line.size() - tail.size(), tail.size(), tail) != 0) {
    ADD_FAILURE() << "unexpected line: " << line;
    return line;
  }
  return line.substr(head.size(), line.size() - head.size() - tail.size());
}

// The names of the files that the project file references, directly and through its part files, as
// this system names them: the project's Windows-1252 names in UTF-8.
std::set<std::string> Referenced(const fs::path& directory, const std::string& projectName) {
  std::set<std::string> names = {projectName};
  const std::vector<std::string> project = Lines(test::ReadWholeFile(directory / projectName));
  if (project.size() < 53) {
    ADD_FAILURE() << "a project file of " << project.size() << " lines";
    return names;
  }
  const std::size_t parts = (project.size() - 53) / 10;
  for (std::size_t i = 0; i < parts; ++i) {
    const std::string partName = Windows1252ToUtf8(Quoted(project[52 + 10 * i], "\"", "\",\"\"") + ".hxc");
    names.insert(partName);
    const std::vector<std::string> part = Lines(test::ReadWholeFile(directory / partName));
    for (std::size_t j = 2; j < part.size(); j += 9)
      names.insert(Windows1252ToUtf8(Quoted(part[j], "\"\",\"", "\",\"\"") + ".hxp"));
  }
  return names;
}

bool IsDevice(std::string stem) {
  stem = Folded(stem);
  if (stem == "con" || stem == "prn" || stem == "aux" || stem == "nul") return true;
  return stem.size() == 4 && (stem.starts_with("com") || stem.starts_with("lpt")) && stem[3] >= '1' &&
         stem[3] <= '9';
}

// Converts one part of three points and two polygons per name into a fresh directory below a fresh
// root, and checks the files the conversion left.
void ExpectContained(const std::vector<std::string>& names) {
  ASSERT_LE(names.size(), static_cast<std::size_t>(kMaxProjectParts));
  const fs::path root =
      fs::path(::testing::TempDir()) / ("kwc2hx-output-paths-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::remove_all(root);
  const fs::path out = root / "out";
  fs::create_directories(out);

  DesignDocument document;
  for (const std::string& name : names) {
    document.parts.push_back(
        MakePart(name, {Point(0, 0, 0), Point(1, 0, 0), Point(0, 1, 0)}, {{0, 1, 2}, {2, 1, 0}}));
  }
  const OutputSettings settings{out.string() + "/", "Project", "Aircraft"};
  const std::unique_ptr<FileSystem> platform = MakePlatformFileSystem();
  RecordingSink sink(*platform);
  ProgressDisplay progress;
  std::vector<Message> warnings;
  ASSERT_NO_THROW(WriteProject(settings, document, sink, progress, warnings));

  std::set<std::string> created;
  std::set<std::string> folded;
  for (const std::string& path : sink.created) {
    ASSERT_EQ(path.compare(0, settings.outputDirectory.size(), settings.outputDirectory), 0) << path;
    const std::string name = path.substr(settings.outputDirectory.size());
    EXPECT_EQ(name.find_first_of(std::string("/\\:\0", 4)), std::string::npos) << "a separator in " << name;
    EXPECT_FALSE(IsDevice(name.substr(0, name.rfind('.')))) << "a device name: " << name;
    created.insert(name);
    folded.insert(Folded(name));
  }
  EXPECT_EQ(folded.size(), sink.created.size()) << "two parts share a file (Windows ignores case)";
  EXPECT_EQ(sink.created.size(), 1 + 3 * names.size());

  // What is on the disk: the output directory alone in the root, and in it only the files created.
  std::vector<fs::path> inRoot(fs::directory_iterator(root), fs::directory_iterator{});
  EXPECT_EQ(inRoot, std::vector<fs::path>{out});
  std::set<std::string> onDisk;
  for (const fs::directory_entry& entry : fs::directory_iterator(out)) {
    EXPECT_TRUE(entry.is_regular_file()) << entry.path();
    onDisk.insert(entry.path().filename().string());
  }
  EXPECT_EQ(onDisk, created);
  EXPECT_EQ(Referenced(out, "Project.hxa"), created);
  fs::remove_all(root);
}

// The names of `bytes`, 30 to a project, each made by `name`.
template <typename Name>
void ExpectContainedForEveryByte(Name name) {
  std::vector<std::string> names;
  for (int byte = 0; byte <= 0xFF; ++byte) {
    names.push_back(name(static_cast<char>(byte)));
    if (names.size() == static_cast<std::size_t>(kMaxProjectParts) || byte == 0xFF) {
      SCOPED_TRACE("names up to byte " + std::to_string(byte));
      ExpectContained(names);
      names.clear();
    }
  }
}

TEST(OutputPaths, EveryByteAlone) {
  ExpectContainedForEveryByte([](char c) { return std::string(1, c); });
}

TEST(OutputPaths, EveryByteInRuns) {
  ExpectContainedForEveryByte([](char c) { return std::string(7, c); });
  ExpectContainedForEveryByte([](char c) {
    std::string name = "a";
    name.append(3, c).append("b").append(2, c);
    return name;
  });
}

TEST(OutputPaths, AllBytesInOneName) {
  std::string low;
  std::string high;
  for (int byte = 0; byte < 0x80; ++byte) low.push_back(static_cast<char>(byte));
  for (int byte = 0x80; byte <= 0xFF; ++byte) high.push_back(static_cast<char>(byte));
  // All 256 in one name would be longer than a file name may be; halves and quarters mixed instead
  // (here a high byte takes two or three bytes of the name).
  ExpectContained({low, high.substr(0, 64), high.substr(64), low + high.substr(0, 40),
                   low.substr(0, 28) + high.substr(64)});
}

TEST(OutputPaths, NamesThatLookLikePaths) {
  ExpectContained({"..\\..\\x", "/etc/x", "C:\\x", "a/../../b", "..", ".", "", "/", "\\",
                   "\\\\server\\share\\x", "x:stream", "~/x", "./x", "../", "C:", "..\\..\\x"});
}

TEST(OutputPaths, ReservedDeviceNames) {
  ExpectContained(
      {"CON", "prn", "Aux", "NUL", "COM1", "com9", "LPT1", "lpt9", "CON.txt", "NUL ", "aux:", "CON"});
}

TEST(OutputPaths, NamesThatMeetOnceSanitised) {
  ExpectContained({"Wing.1", "Wing 1", "Wing:1", "WING_1", "wing_1", "Wing_1_2", "Wing", "Wing_1"});
}

TEST(OutputPaths, LongNames) {
  const std::string prefix(200, 'p');
  ExpectContained({std::string(220, 'L'), std::string(237, 'x'), std::string(238, 'x'), prefix + "one",
                   prefix + "two", prefix + "one"});
}

// A stem is written whole, so a name longer than a file name may be stops the writing with the system's
// reason, naming the file; nothing lands outside the output directory.
TEST(OutputPaths, NameTooLongForTheFileSystemIsAnErrorNamingTheFile) {
  const fs::path root = fs::path(::testing::TempDir()) / ("kwc2hx-long-name-" + std::to_string(::getpid()));
  fs::remove_all(root);
  const fs::path out = root / "out";
  fs::create_directories(out);
  DesignDocument document;
  document.parts.push_back(MakePart("Short", {Point(0, 0, 0)}, {{0}}));
  document.parts.push_back(MakePart(std::string(70000, 'W'), {Point(0, 0, 0)}, {{0}}));
  const OutputSettings settings{out.string() + "/", "Project", "Aircraft"};
  const std::unique_ptr<FileSystem> files = MakePlatformFileSystem();
  ProgressDisplay progress;
  std::vector<Message> warnings;
  try {
    WriteProject(settings, document, *files, progress, warnings);
    ADD_FAILURE() << "a 70000-byte file name was accepted";
  } catch (const WriteError& e) {
    EXPECT_EQ(e.Path(), settings.outputDirectory + std::string(70000, 'W') + ".hxc");
    EXPECT_THAT(e.what(), ::testing::HasSubstr("File name too long; nothing in " + settings.outputDirectory +
                                               " was changed"));
  }
  // The files staged before it are gone with the staging folder.
  EXPECT_TRUE(fs::is_empty(out));
  EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(root), fs::directory_iterator{}),
            std::vector<fs::path>{out});
  fs::remove_all(root);
}

}  // namespace
}  // namespace kwc2hx
