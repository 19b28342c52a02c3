#include "support/EnglishTexts.h"
#include "writer/ProjectWriter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "files/Recovery.h"
#include "files/WriteError.h"
#include "support/DesignBuilder.h"
#include "support/FileContents.h"
#include "support/MemoryFileSystem.h"

namespace kwc2hx {
namespace {

using test::EnglishTexts;
using test::MakePart;
using test::MemoryFileSystem;
using test::NumberedParts;
using test::Point;
using test::SplitLines;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

class RecordingProgress : public ProgressDisplay {
 public:
  void Open() override { calls.push_back("open"); }
  void SetRange(int files) override { calls.push_back("range " + std::to_string(files)); }
  void SetText(const Message& text) override { calls.push_back("text " + EnglishText(text)); }
  void Step() override { calls.push_back("step"); }
  void Close() override { calls.push_back("close"); }
  std::vector<std::string> calls;
};

struct Conversion {
  MemoryFileSystem sink;
  RecordingProgress progress;
  std::vector<std::string> warnings;
  WriteSummary summary;
};

const OutputSettings kSettings{"C:\\out\\", "glider", "Glider Mk 2"};

void Convert(Conversion& run, const DesignDocument& document, const OutputSettings& settings = kSettings) {
  std::vector<Message> said;
  run.summary = WriteProject(settings, document, run.sink, run.progress, said);
  for (const std::string& text : EnglishTexts(said)) run.warnings.push_back(text);
}

TEST(ProjectWriter, EmptyDesignGivesTheFiftyThreeLineProject) {
  Conversion run;
  Convert(run, DesignDocument{});
  const std::string& bytes = run.sink.Bytes("C:\\out\\glider.hxa");
  const std::vector<std::string> lines = SplitLines(bytes);
  ASSERT_EQ(lines.size(), 53u);
  EXPECT_EQ(lines[0], "\"C:\\out\\glider.hxa\",\"Glider Mk 2\", \"99.0\"");
  EXPECT_EQ(lines[1], "\"Glider Mk 2\",\"\"");
  // The padded lines, with their widths inside the quotes.
  EXPECT_EQ(lines[2], std::string("\"Length:") + std::string(33, ' ') + std::string("\",\"Notes:") +
                          std::string(249, ' ') + "\"");
  EXPECT_EQ(lines[3], std::string("\"Span:") + std::string(35, ' ') + "\",\"\"");
  EXPECT_EQ(lines[6], std::string("\"Range:") + std::string(34, ' ') + "\",\"\"");
  EXPECT_EQ(lines[7], std::string("\"Date:") + std::string(35, ' ') + std::string("\",\"Details:") +
                          std::string(32, ' ') + "\"");
  EXPECT_EQ(lines[8], std::string("-1,\"Designer:") + std::string(31, ' ') + "\"");
  const std::size_t paddedBytes[] = {302, 47, 47, 47, 47, 87, 47};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(lines[2 + i].size() + 2, paddedBytes[i]) << "line " << 3 + i;
  EXPECT_THAT(std::vector<std::string>(lines.begin() + 9, lines.begin() + 22),
              ElementsAre("\"Special Instructions:\",\"\"", "\"\",\"\"", "\"\",\"\"", "\"\",0", "\"\",0",
                          "\"\",0", "\"\",0", "0,0", "20,20,0", "0", "19,59,0", "1", "59,59,0"));
  EXPECT_THAT(std::vector<std::string>(lines.begin() + 46, lines.end()),
              ElementsAre("14", "59,0,0", "15", "\"\",\"\",\"\",\"\"", "0,\"\"", "0,\"\"", "0,\"\""));
  EXPECT_EQ(run.sink.files.size(), 1u);
  // One file, the project file: one step.
  EXPECT_THAT(run.progress.calls, ElementsAre("open", "range 1", "step", "close"));
  EXPECT_THAT(run.warnings, IsEmpty());
  EXPECT_EQ(run.summary.filesWritten, 1);
}

TEST(ProjectWriter, PartEntryCarriesStemPositionAsXZYAndSequenceNumber) {
  DesignDocument document;
  document.parts.push_back(MakePart("Wing L.2:a", {}, {}, Point(1.5, -0.25, 100)));
  document.parts.push_back(MakePart("Tail", {}, {}, Point(0, 0, 0)));
  Conversion run;
  Convert(run, document);
  const std::vector<std::string> lines = SplitLines(run.sink.Bytes("C:\\out\\glider.hxa"));
  ASSERT_EQ(lines.size(), 73u);
  EXPECT_EQ(lines[51], "2,\"\"");
  EXPECT_THAT(
      std::vector<std::string>(lines.begin() + 52, lines.begin() + 62),
      ElementsAre("\"Wing_L_2_a\",\"\"", " 1.50,\"\"", "100.00,\"\"", "-0.25,\"\"", "-1,\"\"", "0,\"\"",
                  "5,\"\"", "1,10", "0,\"\"", std::string("0,\"None") + std::string(196, ' ') + "\""));
  EXPECT_EQ(lines[61].size() + 2, 206u);
  EXPECT_EQ(lines[62], "\"Tail\",\"\"");
  EXPECT_EQ(lines[69], "1,20");
  EXPECT_EQ(lines[72], "0,\"\"");
  EXPECT_EQ(document.parts[0].name, "Wing L.2:a");
  EXPECT_TRUE(run.sink.Has("C:\\out\\Wing_L_2_a.hxc"));
}

TEST(ProjectWriter, TextsAreInsertedUnchanged) {
  Conversion run;
  Convert(run, DesignDocument{}, OutputSettings{"/tmp/a \"b\"/", "x.hxa", "The \"Spirit\", 2"});
  const std::vector<std::string> lines = SplitLines(run.sink.Bytes("/tmp/a \"b\"/x.hxa.hxa"));
  EXPECT_EQ(lines[0], "\"/tmp/a \"b\"/x.hxa.hxa\",\"The \"Spirit\", 2\", \"99.0\"");
  EXPECT_EQ(lines[1], "\"The \"Spirit\", 2\",\"\"");
}

TEST(ProjectWriter, ThirtyPartsAreWrittenAndMoreAreLeftOutWithAWarning) {
  Conversion thirty;
  Convert(thirty, NumberedParts(30));
  const std::vector<std::string> lines = SplitLines(thirty.sink.Bytes("C:\\out\\glider.hxa"));
  ASSERT_EQ(lines.size(), 53u + 300u);
  EXPECT_EQ(lines[51], "30,\"\"");
  EXPECT_EQ(lines[52 + 10 * 29 + 7], "1,300");
  EXPECT_THAT(thirty.warnings, IsEmpty());
  // A step per file, 61 of them, each part named as its files begin.
  EXPECT_EQ(thirty.progress.calls.size(), 3u + 30u + 61u);
  EXPECT_EQ(thirty.progress.calls[1], "range 61");
  EXPECT_EQ(thirty.progress.calls[2], "text P0 (part 1 of 30)");
  EXPECT_EQ(thirty.progress.calls.rbegin()[2], "step");

  Conversion more;
  Convert(more, NumberedParts(33));
  EXPECT_EQ(more.sink.files.size(), thirty.sink.files.size());
  for (const auto& [path, file] : thirty.sink.files) EXPECT_EQ(more.sink.Bytes(path), file.bytes) << path;
  EXPECT_FALSE(more.sink.Has("C:\\out\\P30.hxc"));
  ASSERT_EQ(more.warnings.size(), 1u);
  EXPECT_THAT(more.warnings[0], HasSubstr("the last 3 parts were left out"));
  EXPECT_EQ(more.summary.partsWritten, 30);
  EXPECT_EQ(more.summary.polygonsWritten, 30);
  EXPECT_EQ(more.summary.filesWritten, 61);
}

TEST(ProjectWriter, PartsWithTheSameStemKeepTheirOwnFiles) {
  DesignDocument document;
  document.parts.push_back(MakePart("Wing L", {Point(1, 0, 0)}, {{0}, {0}}));
  document.parts.push_back(MakePart("Wing.L", {Point(2, 0, 0)}, {{0}}));
  document.parts.push_back(MakePart("WING_L", {Point(3, 0, 0)}, {{0}}));
  Conversion run;
  Convert(run, document);
  const std::vector<std::string> lines = SplitLines(run.sink.Bytes("C:\\out\\glider.hxa"));
  EXPECT_EQ(lines[52], "\"Wing_L\",\"\"");
  EXPECT_EQ(lines[62], "\"Wing_L_2\",\"\"");
  EXPECT_EQ(lines[72], "\"WING_L_3\",\"\"");
  for (const auto& [path, file] : run.sink.files) EXPECT_EQ(file.creations, 1) << path;
  EXPECT_EQ(SplitLines(run.sink.Bytes("C:\\out\\Wing_L_2_0.hxp"))[5], "\"\", 2.00, 0.00, 0.00");
  EXPECT_EQ(SplitLines(run.sink.Bytes("C:\\out\\Wing_L_2.hxc"))[2], "\"\",\"Wing_L_2_0\",\"\"");
  EXPECT_THAT(run.warnings, IsEmpty());
}

// The files of a project in the double, by name, and whether anything else (a staging folder) is there.
std::map<std::string, std::string> FilesIn(const MemoryFileSystem& sink,
                                           const std::string& directory = "C:\\out\\") {
  std::map<std::string, std::string> names;
  for (const auto& [path, file] : sink.files) {
    EXPECT_TRUE(path.starts_with(directory)) << path;
    const std::string name = path.substr(directory.size());
    EXPECT_EQ(name.find('\\'), std::string::npos) << "left behind: " << path;
    names[name] = file.bytes;
  }
  EXPECT_THAT(sink.directories, IsEmpty());
  return names;
}

std::vector<std::string> Names(const std::map<std::string, std::string>& files) {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : files) names.push_back(name);
  return names;
}

DesignDocument TwoParts(const std::string& first, const std::string& second) {
  DesignDocument document;
  document.parts.push_back(MakePart(first, {Point(1, 0, 0)}, {{0}, {0}}));
  document.parts.push_back(MakePart(second, {Point(2, 0, 0)}, {{0}}));
  return document;
}

TEST(ProjectWriter, FilesAreStagedThenPutInPlaceWithNothingLeftBehind) {
  Conversion run;
  Convert(run, TwoParts("A", "B"));
  ASSERT_EQ(run.sink.created.size(), 7u);
  // Each file is written in the staging folder under its final name; the project file comes last, then
  // the journal that commits them.
  const std::string staging = run.sink.created[0].substr(0, run.sink.created[0].rfind('\\') + 1);
  EXPECT_THAT(staging, ::testing::StartsWith("C:\\out\\.kwc2hx-staging-"));
  EXPECT_THAT(run.sink.created,
              ElementsAre(staging + "A.hxc", staging + "A_0.hxp", staging + "A_1.hxp", staging + "B.hxc",
                          staging + "B_0.hxp", staging + "glider.hxa", "C:\\out\\.kwc2hx-journal"));
  EXPECT_THAT(Names(FilesIn(run.sink)),
              ElementsAre("A.hxc", "A_0.hxp", "A_1.hxp", "B.hxc", "B_0.hxp", "glider.hxa"));
  EXPECT_THAT(run.sink.directories, IsEmpty());
  EXPECT_EQ(run.sink.maxOpenFiles, 2);
  EXPECT_EQ(run.sink.openFiles, 0);
}

// Converting again stages only the files whose bytes differ from those in the folder, new files and none
// other; stale files go. Whatever was done to the folder meanwhile, the project afterwards is the one a
// conversion into an empty folder writes, and the files left alone are the very files that were there.
TEST(ProjectWriter, WritingAgainStagesOnlyTheFilesThatDiffer) {
  using Meddle = std::function<void(MemoryFileSystem&)>;
  struct Case {
    const char* what;
    Meddle meddle;  // with the folder, before the second run
    DesignDocument second;
    std::vector<std::string> staged;  // the names written again, in the order they are staged
    int upToDate;
    bool journal;  // more than one file changes; one file alone is its own commit point
  };
  const DesignDocument first = TwoParts("A", "B");
  DesignDocument moved = first;
  moved.parts[1].points[0].x = 3;
  DesignDocument onlyA = first;
  onlyA.parts.pop_back();
  const auto file = [](MemoryFileSystem& sink, const char* name) -> std::string& {
    return sink.files.at(std::string("C:\\out\\") + name).bytes;
  };
  const Case cases[] = {
      {"the same design", nullptr, first, {}, 6, false},
      {"one part's points moved", nullptr, moved, {"B_0.hxp"}, 5, false},
      {"a file changed by hand to the same size",
       [&](MemoryFileSystem& sink) { file(sink, "A_0.hxp")[20] ^= 1; },
       first,
       {"A_0.hxp"},
       5,
       false},
      {"a file cut short by hand",
       [&](MemoryFileSystem& sink) { file(sink, "A_1.hxp").resize(10); },
       first,
       {"A_1.hxp"},
       5,
       false},
      {"a file grown by hand",
       [&](MemoryFileSystem& sink) { file(sink, "glider.hxa") += "\r\n"; },
       first,
       {"glider.hxa"},
       5,
       false},
      {"a file removed",
       [](MemoryFileSystem& sink) { sink.files.erase("C:\\out\\A_1.hxp"); },
       first,
       {"A_1.hxp"},
       5,
       false},
      {"two files changed by hand",
       [&](MemoryFileSystem& sink) {
         file(sink, "A_0.hxp")[20] ^= 1;
         file(sink, "B.hxc")[3] ^= 1;
       },
       first,
       {"A_0.hxp", "B.hxc"},
       4,
       true},
      {"a part dropped: its files go", nullptr, onlyA, {"glider.hxa"}, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Conversion run;
    Convert(run, first);
    if (c.meddle) c.meddle(run.sink);
    std::map<std::string, int> inodes;
    for (const auto& [path, file] : run.sink.files) inodes[path] = file.inode;
    run.sink.created.clear();
    Convert(run, c.second);

    Conversion fresh;
    Convert(fresh, c.second);
    EXPECT_EQ(FilesIn(run.sink), FilesIn(fresh.sink));
    std::vector<std::string> staged;
    bool journal = false;
    for (const std::string& path : run.sink.created) {
      if (path == "C:\\out\\.kwc2hx-journal") {
        journal = true;
      } else {
        EXPECT_THAT(path, ::testing::StartsWith("C:\\out\\.kwc2hx-staging-"));
        staged.push_back(path.substr(path.rfind('\\') + 1));
      }
    }
    EXPECT_EQ(staged, c.staged);
    EXPECT_EQ(journal, c.journal);
    for (const auto& [path, file] : run.sink.files) {
      const std::string name = path.substr(path.rfind('\\') + 1);
      if (std::find(c.staged.begin(), c.staged.end(), name) == c.staged.end()) {
        EXPECT_EQ(file.inode, inodes[path]) << path << " was replaced";
      }
    }
    EXPECT_EQ(run.summary.filesUpToDate, c.upToDate);
    EXPECT_EQ(run.summary.filesWritten, static_cast<int>(c.staged.size()));
    EXPECT_EQ(run.sink.openFiles, 0);
  }
}

// A run that finds every file up to date still asks the disk to hold them; a disk that will not say so
// leaves the project as it was, and the user hears of it.
TEST(ProjectWriter, AnUpToDateProjectTheDiskDoesNotConfirmIsSaid) {
  struct RefusingSync : MemoryFileSystem {
    bool refuse = false;
    void SyncFolder(const std::string& folder) override {
      if (refuse) throw WriteError(folder, "Input/output error");
      MemoryFileSystem::SyncFolder(folder);
    }
  };
  RefusingSync sink;
  RecordingProgress progress;
  std::vector<Message> said;
  WriteProject(kSettings, TwoParts("A", "B"), sink, progress, said);
  const MemoryFileSystem::Contents before = sink.Snapshot();
  sink.refuse = true;
  const WriteSummary summary = WriteProject(kSettings, TwoParts("A", "B"), sink, progress, said);
  EXPECT_EQ(summary.filesUpToDate, 6);
  EXPECT_TRUE(sink.Snapshot() == before);
  EXPECT_THAT(EnglishTexts(said), ElementsAre("the files in C:\\out were up to date, but the disk did not "
                                              "confirm that it holds them: Input/output error"));
}

// On the disk: a file found the same keeps its inode, time, mode and owner; one changed by hand to the same
// size, its time set back as it was, is written again, as nothing is taken from sizes or times.
TEST(ProjectWriter, WritingAgainOnTheDiskLeavesTheSameFilesAsTheyWere) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("kwc2hx-again-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const OutputSettings settings{dir.string() + "/", "glider", "Glider"};
  const std::unique_ptr<FileSystem> files = MakePlatformFileSystem();
  const DesignDocument design = TwoParts("A", "B");
  const auto write = [&] {
    ProgressDisplay progress;
    std::vector<Message> warnings;
    return WriteProject(settings, design, *files, progress, warnings);
  };
  using Seen = std::map<std::string, struct stat>;
  const auto look = [&] {
    Seen seen;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
      struct stat status {};
      EXPECT_EQ(::lstat(entry.path().c_str(), &status), 0);
      seen[entry.path().filename().string()] = status;
    }
    return seen;
  };
  const auto same = [](const struct stat& a, const struct stat& b) {
    return a.st_ino == b.st_ino && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
           a.st_mtim.tv_nsec == b.st_mtim.tv_nsec && a.st_mode == b.st_mode && a.st_uid == b.st_uid &&
           a.st_gid == b.st_gid;
  };
  write();
  fs::permissions(dir / "A.hxc", fs::perms::owner_read | fs::perms::owner_write);
  const Seen first = look();
  const std::string handEdited = (dir / "A_0.hxp").string();
  const std::string bytes = test::ReadWholeFile(handEdited);

  const WriteSummary unchanged = write();
  EXPECT_EQ(unchanged.filesWritten, 0);
  EXPECT_EQ(unchanged.filesUpToDate, 6);
  Seen again = look();
  ASSERT_EQ(again.size(), first.size()) << "something of the run's own was left";
  for (const auto& [name, status] : first) EXPECT_TRUE(same(again[name], status)) << name << " was touched";

  std::string edited = bytes;
  edited[20] ^= 1;
  std::ofstream(handEdited, std::ios::binary | std::ios::trunc) << edited;
  const struct timespec times[2] = {first.at("A_0.hxp").st_atim, first.at("A_0.hxp").st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, handEdited.c_str(), times, 0), 0);
  const Seen meddled = look();
  const WriteSummary rewritten = write();
  EXPECT_EQ(rewritten.filesWritten, 1);
  EXPECT_EQ(rewritten.filesUpToDate, 5);
  EXPECT_EQ(test::ReadWholeFile(handEdited), bytes);
  again = look();
  ASSERT_EQ(again.size(), first.size());
  for (const auto& [name, status] : meddled) {
    EXPECT_EQ(same(again[name], status), name != "A_0.hxp") << name;
  }
  fs::remove_all(dir);
}

// A project of the same name is replaced whole: its files that the new project does not have go, the
// files of another project in the folder stay, and the new project's parts keep clear of their stems.
TEST(ProjectWriter, ReplacesItsOwnProjectAndLeavesOthersWhole) {
  Conversion run;
  Convert(run, TwoParts("Fuselage", "Old wing"), OutputSettings{"C:\\out\\", "other", "Other"});
  Convert(run, TwoParts("Tail", "Older"));
  const std::map<std::string, std::string> before = FilesIn(run.sink);

  run.warnings.clear();
  Convert(run, TwoParts("Tail", "FUSELAGE"));
  EXPECT_THAT(run.warnings, IsEmpty());
  const std::map<std::string, std::string> after = FilesIn(run.sink);
  EXPECT_THAT(Names(after), ElementsAre("FUSELAGE_2.hxc", "FUSELAGE_2_0.hxp", "Fuselage.hxc",
                                        "Fuselage_0.hxp", "Fuselage_1.hxp", "Old_wing.hxc", "Old_wing_0.hxp",
                                        "Tail.hxc", "Tail_0.hxp", "Tail_1.hxp", "glider.hxa", "other.hxa"));
  for (const char* name : {"Fuselage.hxc", "Fuselage_0.hxp", "Old_wing.hxc", "other.hxa"}) {
    EXPECT_EQ(after.at(name), before.at(name)) << name;
  }
  EXPECT_EQ(SplitLines(after.at("glider.hxa"))[62], "\"FUSELAGE_2\",\"\"");
}

// A project that cannot be read may own any file nobody else is known to: its files stay as they are and
// the new project's parts keep clear of them.
TEST(ProjectWriter, AnUnreadableNeighboursFilesAreLeftAlone) {
  Conversion run;
  Convert(run, TwoParts("Fuselage", "Wing"), OutputSettings{"C:\\out\\", "other", "Other"});
  run.sink.files["C:\\out\\other.hxa"].locked = true;
  const std::map<std::string, std::string> before = FilesIn(run.sink);

  Convert(run, TwoParts("Fuselage", "Tail"));
  const std::map<std::string, std::string> after = FilesIn(run.sink);
  for (const auto& [name, bytes] : before) EXPECT_EQ(after.at(name), bytes) << name;
  EXPECT_THAT(Names(after), ElementsAre("Fuselage.hxc", "Fuselage_0.hxp", "Fuselage_1.hxp", "Fuselage_2.hxc",
                                        "Fuselage_2_0.hxp", "Fuselage_2_1.hxp", "Tail.hxc", "Tail_0.hxp",
                                        "Wing.hxc", "Wing_0.hxp", "glider.hxa", "other.hxa"));
  EXPECT_EQ(SplitLines(after.at("glider.hxa"))[52], "\"Fuselage_2\",\"\"");
}

// A part without a name has the empty stem: its files are ".hxc" and "_0.hxp", as the plan says.
TEST(ProjectWriter, APartWithoutANameKeepsTheEmptyStem) {
  Conversion run;
  const DesignDocument document = TwoParts("", "B");
  Convert(run, document);
  EXPECT_THAT(Names(FilesIn(run.sink)),
              ElementsAre(".hxc", "B.hxc", "B_0.hxp", "_0.hxp", "_1.hxp", "glider.hxa"));
  EXPECT_EQ(SplitLines(run.sink.Bytes("C:\\out\\glider.hxa"))[52], "\"\",\"\"");
}

// A name the file system takes for one staged already (case rules beyond Windows-1252, short names)
// moves the part on to the next "_k", and the project names the files written.
TEST(ProjectWriter, ANameTheSystemTakesForAnEarlierOneMovesThePartOn) {
  Conversion run;
  run.sink.sameName = [](const std::string& path) {
    std::string key = path;
    if (key.ends_with("Elf.hxc")) key.replace(key.size() - 7, 3, "elf");
    return key;
  };
  Convert(run, TwoParts("elf", "Elf"));
  const std::map<std::string, std::string> files = FilesIn(run.sink);
  EXPECT_THAT(Names(files),
              ElementsAre("Elf_2.hxc", "Elf_2_0.hxp", "elf.hxc", "elf_0.hxp", "elf_1.hxp", "glider.hxa"));
  EXPECT_EQ(SplitLines(files.at("glider.hxa"))[62], "\"Elf_2\",\"\"");
  EXPECT_EQ(SplitLines(files.at("Elf_2.hxc"))[2], "\"\",\"Elf_2_0\",\"\"");
}

// The part moved on takes the first free stem of its name at its place in part order, as the plan gives
// stems; a later part whose own name is that stem moves on after it, and the summary counts the files.
TEST(ProjectWriter, APartMovedOnByTheSystemKeepsThePartOrderOfStems) {
  Conversion run;
  run.sink.sameName = [](const std::string& path) {
    std::string key = path;
    if (key.ends_with("Elf.hxc")) key.replace(key.size() - 7, 3, "elf");
    return key;
  };
  const DesignDocument document = test::MakeDocument(
      {MakePart("elf", {}, {{0}}), MakePart("Elf", {}, {{0}}), MakePart("Elf_2", {}, {{0}})});
  Convert(run, document);
  const std::vector<std::string> lines = SplitLines(run.sink.Bytes("C:\\out\\glider.hxa"));
  EXPECT_EQ(lines[52], "\"elf\",\"\"");
  EXPECT_EQ(lines[62], "\"Elf_2\",\"\"");
  EXPECT_EQ(lines[72], "\"Elf_2_2\",\"\"");
  EXPECT_THAT(Names(FilesIn(run.sink)), ElementsAre("Elf_2.hxc", "Elf_2_0.hxp", "Elf_2_2.hxc",
                                                    "Elf_2_2_0.hxp", "elf.hxc", "elf_0.hxp", "glider.hxa"));
  EXPECT_EQ(run.summary.filesWritten, 7);
}

// Every single operation that fails, with an old project and another one in the folder, ends the run
// with that file's error and the folder exactly as it was; or, for a failure that only tidies up after
// the project is in place or reads another project, the run succeeds; or, after the commit point, the
// run says the next one finishes the work, which it does.
// Also when Hangarix holds the old project file open, so that it is written over in place.
TEST(ProjectWriter, AnyFailingFileOperationLeavesTheFolderAsItWas) {
  for (const bool held : {false, true}) {
    SCOPED_TRACE(held ? "the old project file held open" : "nothing held open");
    const DesignDocument other = TwoParts("B", "Shared");
    const DesignDocument old = TwoParts("A", "Gone");
    const DesignDocument document = TwoParts("A", "Shared");
    const auto prepared = [&](Conversion& run) {
      Convert(run, other, OutputSettings{"C:\\out\\", "other", "Other"});
      Convert(run, old);
      run.sink.files["C:\\out\\glider.hxa"].held = held;
      run.sink.operations = 0;
      run.progress.calls.clear();
    };
    Conversion clean;
    prepared(clean);
    Convert(clean, document);
    const int operations = clean.sink.operations;
    ASSERT_GT(operations, 30);
    int committed = 0;

    for (int failAt = 1; failAt <= operations; ++failAt) {
      Conversion run;
      prepared(run);
      const MemoryFileSystem::Contents before = run.sink.Snapshot();
      run.sink.failAt = failAt;
      try {
        Convert(run, document);
        EXPECT_TRUE(run.sink.Has("C:\\out\\glider.hxa")) << failAt;
      } catch (const WriteError& e) {
        EXPECT_THAT(e.what(), HasSubstr("cannot write C:\\out\\")) << failAt;
        // Held open, a failing read of the old file is the lock's doing, and the user hears of the lock.
        if (!held) {
          EXPECT_THAT(e.what(), HasSubstr(": disk full;")) << failAt;
        }
        // A file is named where it would have gone, not in the staging folder.
        EXPECT_THAT(e.what(), Not(::testing::ContainsRegex("staging-[^:]*\\\\"))) << failAt;
        EXPECT_THAT(run.warnings, IsEmpty()) << failAt;
        if (std::string(e.what()).ends_with("; nothing in C:\\out\\ was changed")) {
          EXPECT_TRUE(run.sink.Snapshot() == before) << failAt;
        } else {
          EXPECT_THAT(
              e.what(),
              HasSubstr("; the next conversion into C:\\out\\ finishes putting the new project in place"))
              << failAt;
          ++committed;
          run.sink.failAt = 0;
          RecoverDirectory("C:\\out\\", run.sink);
          EXPECT_TRUE(run.sink.Snapshot() == clean.sink.Snapshot()) << failAt;
        }
      }
      EXPECT_EQ(run.sink.openFiles, 0) << failAt;
      // The folder is read before the display opens.
      if (!run.progress.calls.empty()) {
        EXPECT_EQ(run.progress.calls.back(), "close") << failAt;
      }
    }
    EXPECT_GT(committed, 0);
  }
}

// What stands where a file of the project must go and cannot be replaced is found before anything
// moves; a file another program holds and lets nobody into fails, and what was moved goes back.
TEST(ProjectWriter, ATargetThatCannotBeReplacedLeavesTheOldProject) {
  struct Case {
    const char* name;
    void (*spoil)(MemoryFileSystem&);
    const char* message;
  };
  const Case cases[] = {
      {"read-only", [](MemoryFileSystem& sink) { sink.files["C:\\out\\B_0.hxp"].readOnly = true; },
       "cannot write C:\\out\\B_0.hxp: the file is read-only; nothing in C:\\out\\ was changed"},
      {"directory",
       [](MemoryFileSystem& sink) {
         sink.files.erase("C:\\out\\B_0.hxp");
         sink.directories.insert("C:\\out\\B_0.hxp");
       },
       "cannot write C:\\out\\B_0.hxp: a directory or something else that is not a file is in its place; "
       "nothing in C:\\out\\ was changed"},
      {"locked", [](MemoryFileSystem& sink) { sink.files["C:\\out\\glider.hxa"].locked = true; },
       "cannot write C:\\out\\glider.hxa: the file is in use by another program; nothing in C:\\out\\ was "
       "changed"},
  };
  for (const Case& c : cases) {
    Conversion run;
    Convert(run, TwoParts("A", "B"));
    c.spoil(run.sink);
    const MemoryFileSystem::Contents before = run.sink.Snapshot();
    DesignDocument bigger = TwoParts("A", "B");
    bigger.parts[1].polygons.push_back(bigger.parts[1].polygons[0]);
    bigger.parts[0].placement.position.x = 7;
    try {
      Convert(run, bigger);
      ADD_FAILURE() << c.name << ": no error";
    } catch (const WriteError& e) {
      EXPECT_EQ(std::string(e.what()), c.message) << c.name;
    }
    EXPECT_TRUE(run.sink.Snapshot() == before) << c.name;
  }
}

// Hangarix keeps the project it shows open, letting others read and write: the file cannot be moved
// aside, so it is written over in place, and the folder ends as after any other replacement.
TEST(ProjectWriter, AProjectFileHeldOpenIsWrittenOverInPlace) {
  Conversion held;
  Convert(held, TwoParts("A", "Gone"));
  held.sink.files["C:\\out\\glider.hxa"].held = true;
  Convert(held, TwoParts("A", "B"));
  Conversion fresh;
  Convert(fresh, TwoParts("A", "B"));
  EXPECT_TRUE(held.sink.Snapshot() == fresh.sink.Snapshot());
  EXPECT_TRUE(held.sink.files.at("C:\\out\\glider.hxa").held);
}

// A text of pieces, appended: GCC 12 takes some `"literal" + std::string` for an overlapping copy.
template <typename... Pieces>
std::string Cat(const Pieces&... pieces) {
  std::string text;
  (text.append(std::string_view(pieces)), ...);
  return text;
}

// A design written whole: every part, 30 to a project, in one run.
void ConvertWhole(Conversion& run, const DesignDocument& document,
                  const OutputSettings& settings = kSettings) {
  ProjectPlan plan(document, ProjectPlan::Keep::kAllParts);
  std::vector<Message> said;
  run.summary = WriteProject(settings, plan, run.sink, run.progress, said);
  for (const std::string& text : EnglishTexts(said)) run.warnings.push_back(text);
}

// Each project of the series holds its own 30 parts with its own numbering, names itself on line 1 and
// its aircraft by its place; the user hears where the parts beyond the 30th went instead of losing them.
TEST(ProjectWriter, ADesignWrittenWholeGoesIntoProjectsOfThirtyParts) {
  struct Case {
    int parts;
    std::vector<int> perProject;
    const char* note;  // the one warning; none for a single project
  };
  const Case cases[] = {
      {0, {0}, ""},
      {30, {30}, ""},
      {31, {30, 1}, "parts 31 to 31 went into a further project, C:\\out\\glider-2.hxa"},
      {45, {30, 15}, "parts 31 to 45 went into a further project, C:\\out\\glider-2.hxa"},
      {61,
       {30, 30, 1},
       "parts 31 to 61 went into 2 further projects, C:\\out\\glider-2.hxa and C:\\out\\glider-3.hxa"},
      {91,
       {30, 30, 30, 1},
       "parts 31 to 91 went into 3 further projects, C:\\out\\glider-2.hxa to C:\\out\\glider-4.hxa"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parts);
    Conversion run;
    ConvertWhole(run, NumberedParts(c.parts));
    const std::map<std::string, std::string> files = FilesIn(run.sink);
    int part = 0;
    for (std::size_t k = 0; k < c.perProject.size(); ++k) {
      const std::string name = k == 0 ? "glider" : Cat("glider-", std::to_string(k + 1));
      const std::string aircraft = k == 0 ? "Glider Mk 2" : Cat("Glider Mk 2 (", std::to_string(k + 1), ")");
      ASSERT_TRUE(files.contains(name + ".hxa")) << name;
      const std::vector<std::string> lines = SplitLines(files.at(name + ".hxa"));
      const int count = c.perProject[k];
      ASSERT_EQ(lines.size(), 53u + 10u * count) << name;
      EXPECT_EQ(lines[0], "\"C:\\out\\" + name + ".hxa\",\"" + aircraft + "\", \"99.0\"");
      EXPECT_EQ(lines[1], "\"" + aircraft + "\",\"\"");
      EXPECT_EQ(lines[51], std::to_string(count) + ",\"\"");
      for (int i = 0; i < count; ++i, ++part) {
        EXPECT_EQ(lines[52 + 10 * i], Cat("\"P", std::to_string(part), "\",\"\"")) << name << " entry " << i;
        EXPECT_EQ(lines[52 + 10 * i + 7], Cat("1,", std::to_string(10 * (i + 1)))) << name << " entry " << i;
        EXPECT_TRUE(files.contains(Cat("P", std::to_string(part), "_0.hxp"))) << part;
      }
    }
    EXPECT_EQ(part, c.parts);
    EXPECT_FALSE(files.contains(Cat("glider-", std::to_string(c.perProject.size() + 1), ".hxa")));
    // A project file per project, a part file and a polygon file per part.
    EXPECT_EQ(files.size(), c.perProject.size() + 2u * c.parts);
    EXPECT_EQ(run.summary.filesWritten, static_cast<int>(files.size()));
    EXPECT_EQ(run.summary.partsWritten, c.parts);
    EXPECT_EQ(run.summary.furtherProjectPaths.size(), c.perProject.size() - 1);
    EXPECT_EQ(run.progress.calls[1], "range " + std::to_string(files.size()));
    if (*c.note == '\0') {
      EXPECT_THAT(run.warnings, IsEmpty());
    } else {
      EXPECT_THAT(run.warnings, ElementsAre(c.note));
    }
  }
}

// The stems are settled once over the whole series, beside the directory's other projects: two parts of
// one name in different projects, or a part whose stem a neighbour uses, never share a file.
TEST(ProjectWriter, StemsOfADesignWrittenWholeAreUniqueAcrossItsProjects) {
  Conversion run;
  Convert(run, TwoParts("Tail", "Other"), OutputSettings{"C:\\out\\", "other", "Other"});
  DesignDocument document = NumberedParts(62);
  document.parts[0].name = "Wing";
  document.parts[30].name = "Wing";
  document.parts[31].name = "Tail";
  document.parts[60].name = "WING";
  ConvertWhole(run, document);
  EXPECT_THAT(run.warnings, ElementsAre(HasSubstr("parts 31 to 62 went into 2 further projects")));
  const std::map<std::string, std::string> files = FilesIn(run.sink);
  EXPECT_EQ(SplitLines(files.at("glider.hxa"))[52], "\"Wing\",\"\"");
  EXPECT_EQ(SplitLines(files.at("glider-2.hxa"))[52], "\"Wing_2\",\"\"");
  EXPECT_EQ(SplitLines(files.at("glider-2.hxa"))[62], "\"Tail_2\",\"\"");
  EXPECT_EQ(SplitLines(files.at("glider-3.hxa"))[52], "\"WING_3\",\"\"");
  for (const char* name : {"Wing.hxc", "Wing_2.hxc", "Tail_2.hxc", "WING_3.hxc", "Tail.hxc", "Tail_1.hxp"})
    EXPECT_TRUE(files.contains(name)) << name;
}

// A run that writes a design whole owns the series of its name: projects it no longer needs go with their
// files, and the folder ends as after a run into an empty one, beside the other projects. A run that
// writes one project leaves NAME-2 and its files alone, as it would any other project; so does every
// run for a project past a gap in the series.
TEST(ProjectWriter, ADesignWrittenWholeReplacesTheWholeSeriesOfItsName) {
  struct Case {
    const char* name;
    int oldParts;
    int newParts;
    bool whole;  // the new run writes the design whole; otherwise the old glider-2 and glider-3 stay
  };
  const Case cases[] = {
      {"three projects shrink to two", 61, 45, true},
      {"three projects shrink to one", 61, 10, true},
      {"two projects grow to three", 45, 61, true},
      {"one project of a design once written whole", 61, 10, false},
  };

  const auto prepared = [](Conversion& run, int parts) {
    Convert(run, TwoParts("Tail", "Fin"), OutputSettings{"C:\\out\\", "other", "Other"});
    // Past a gap in the series: another project of its own.
    Convert(run, TwoParts("Rudder", "Fin"), OutputSettings{"C:\\out\\", "glider-5", "Glider 5"});
    ConvertWhole(run, NumberedParts(parts));
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Conversion run;
    prepared(run, c.oldParts);
    const std::map<std::string, std::string> before = FilesIn(run.sink);
    DesignDocument document = NumberedParts(c.newParts);
    for (DesignPart& part : document.parts) part.placement.position.x += 100;
    run.warnings.clear();
    if (c.whole) {
      ConvertWhole(run, document);
    } else {
      Convert(run, document);
    }
    EXPECT_THAT(run.warnings, Each(Not(HasSubstr("kept"))));

    Conversion fresh;
    Convert(fresh, TwoParts("Tail", "Fin"), OutputSettings{"C:\\out\\", "other", "Other"});
    Convert(fresh, TwoParts("Rudder", "Fin"), OutputSettings{"C:\\out\\", "glider-5", "Glider 5"});
    if (!c.whole) {
      std::vector<std::string> kept = {"glider-2.hxa", "glider-3.hxa"};
      for (int part = 30; part < 61; ++part) {
        kept.push_back(Cat("P", std::to_string(part), ".hxc"));
        kept.push_back(Cat("P", std::to_string(part), "_0.hxp"));
      }
      for (const std::string& name : kept) fresh.sink.files[Cat("C:\\out\\", name)].bytes = before.at(name);
    }
    if (c.whole) {
      ConvertWhole(fresh, document);
    } else {
      Convert(fresh, document);
    }
    const std::map<std::string, std::string> after = FilesIn(run.sink);
    const std::map<std::string, std::string> expected = FilesIn(fresh.sink);
    EXPECT_THAT(Names(after), ::testing::ContainerEq(Names(expected)));
    for (const auto& [name, bytes] : expected) {
      if (after.contains(name)) {
        EXPECT_EQ(after.at(name), bytes) << name;
      }
    }
  }
}

// A failed run writes nothing, so it warns of nothing; a run that succeeds warns of all.
TEST(ProjectWriter, AFailedRunWarnsOfNothing) {
  DesignDocument document = NumberedParts(31);
  document.parts[0].polygons[0].vertexIndices = {0, 5};
  Conversion clean;
  Convert(clean, document);
  EXPECT_EQ(clean.warnings, EnglishTexts(ProjectPlan(document).Warnings()));
  ASSERT_EQ(clean.warnings.size(), 2u);
  for (int failAt : {3, 10, clean.sink.operations - 40}) {
    Conversion run;
    run.sink.failAt = failAt;
    EXPECT_THROW(Convert(run, document), WriteError) << failAt;
    EXPECT_THAT(run.warnings, IsEmpty()) << failAt;
  }
}

}  // namespace
}  // namespace kwc2hx
