/*
 * Project and part files are composed as text, laid in a directory and read back through
 * ProjectFolder::Read, which is told the name of the project about to be replaced. The result is
 * then asked which projects did not read whole, which files other projects use, and which stem a
 * new part may claim without hitting a file that must stay. Most tests use a directory in memory,
 * where files can be locked and operations counted. The last two read what WriteProject wrote and
 * a real directory on disk.
 */
#include "support/EnglishTexts.h"
#include "writer/ProjectFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/DesignBuilder.h"
#include "support/MemoryFileSystem.h"
#include "writer/ProjectWriter.h"

namespace kwc2hx {
namespace {

namespace fs = std::filesystem;
using test::EnglishTexts;
using test::MakePart;
using test::MemoryFileSystem;
using test::Point;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// The closing separator is needed, since file names are appended to it directly.
const std::string kDir = "C:\\out\\";

// A project file whose parts have the stems `stems`; line 52 holds `count`, or the number of stems.
std::string ProjectText(const std::vector<std::string>& stems, const std::string& count = {}) {
  std::string text;
  // The reader finds the part count by its line number, so these 51 filler lines must stay exactly
  // that many. Each is 6 bytes long, line end included, which the tests that cut a project short
  // rely on.
  for (int line = 1; line <= 51; ++line) text += "0,\"\"\r\n";
  text += count.empty() ? std::to_string(stems.size()) : count;
  text += ",\"\"\r\n";
  for (const std::string& stem : stems) {
    text += '"';
    text += stem;
    text += "\",\"\"\r\n";
    for (int line = 2; line <= 10; ++line) text += "0,\"\"\r\n";
  }
  return text + "0,\"\"\r\n";
}

// A part file whose polygons have the stems `polygons`; line 2 holds `count`, or the number of polygons.
std::string PartText(const std::vector<std::string>& polygons, const std::string& count = {}) {
  std::string text = "\"\",\"Part\",\"\"\r\n\"\",";
  text += count.empty() ? std::to_string(polygons.size()) : count;
  text += "\r\n";
  // A polygon takes nine lines, its stem in the second field of the first, as in the part files
  // the writer makes.
  for (const std::string& stem : polygons) {
    text += "\"\",\"";
    text += stem;
    text += "\",\"\"\r\n";
    for (int line = 2; line <= 9; ++line) text += "\"\",0\r\n";
  }
  return text;
}

// An output directory in memory; its files by name, some of them locked.
struct Folder {
  explicit Folder(const std::map<std::string, std::string>& files,
                  const std::vector<std::string>& locked = {}) {
    // The files are put straight into the map, not through the file system's calls, so
    // `operations` counts only what Read does.
    for (const auto& [name, bytes] : files) sink.files[kDir + name].bytes = bytes;
    // A locked file keeps its bytes, so a case can give it sound content and still expect it to be
    // reported as unreadable.
    for (const std::string& name : locked) sink.files[kDir + name].locked = true;
  }
  // Unless a test says otherwise, glider.hxa is the project being replaced and any other .hxa file
  // is a neighbour whose files must be kept.
  ProjectFolder Read(const std::string& project = "glider") {
    return ProjectFolder::Read(kDir, project, sink);
  }
  MemoryFileSystem sink;
};

// A hostile project naming one big part file over and over costs one read of it, and every project more
// costs one read more: the reads follow the files in the directory, not what they say.
TEST(ProjectFolder, ReadsEachFileOnceWhateverTheProjectsName) {
  const std::vector<std::string> sameOverAndOver(1000, "Big");
  for (const int projects : {1, 2, 10, 100}) {
    std::map<std::string, std::string> files = {{"Big.hxc", PartText({"Big_0", "Big_1"})}, {"Big_0.hxp", ""}};
    // In the key below, + binds tighter than +=, so the extension is appended to the finished
    // text: k = 3 gives Other3.hxa.
    for (int k = 0; k < projects; ++k)
      files["Other" + std::to_string(k) += ".hxa"] = ProjectText(sameOverAndOver);
    Folder folder(files);
    const ProjectFolder read = folder.Read();
    // With 100 projects, Big is named 100,000 times, yet 102 operations are expected. Big_0.hxp is
    // in the directory but adds none: polygon files are not opened.
    EXPECT_EQ(folder.sink.operations, 1 + projects + 1) << projects;  // the listing, the projects, Big.hxc
    EXPECT_EQ(read.Unread().size(), static_cast<std::size_t>(projects));
    EXPECT_EQ(EnglishText(read.Unread()[0]), "Other0.hxa (it names Big.hxc twice)");
    // A project reported as unread still protects the files it names. Big_1.hxp is not in the
    // directory, so its name can come only from Big.hxc, and letter case does not matter.
    EXPECT_TRUE(read.UsedByOthers("big_1.HXP"));
  }
}

// A count far beyond the lines there costs no more than the lines.
TEST(ProjectFolder, CountsAreBoundByTheLinesPresent) {
  // The count in Wing.hxc is too large for 64 bits. It is wrong as well, yet the project gets one
  // message, about its own count. The names found under both wrong counts are still kept as used.
  Folder folder({{"Other.hxa", ProjectText({"Wing", "Tail"}, "4000000000")},
                 {"Wing.hxc", PartText({"Wing_0"}, "99999999999999999999999")},
                 {"Tail.hxc", PartText({"Tail_0"})}});
  const ProjectFolder read = folder.Read();
  EXPECT_THAT(EnglishTexts(read.Unread()), ElementsAre("Other.hxa (it names 4000000000 parts and holds 2)"));
  EXPECT_TRUE(read.UsedByOthers("Wing_0.hxp"));
  EXPECT_TRUE(read.UsedByOthers("Tail_0.hxp"));
}

// A part file that is not there is no fault, but one that cannot be read whole is charged to each
// project naming it. The replaced project is reported like its neighbours.
TEST(ProjectFolder, UnreadNamesEachProjectThatDoesNotReadWhole) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> files;
    std::vector<std::string> locked;
    std::vector<std::string> unread;
  };
  const std::string whole = ProjectText({"Wing"});
  const std::string wing = PartText({"Wing_0"});
  // One part whose first line, 0,"", names no file.
  std::string noFile = ProjectText({}, "1");
  // The closing line that ProjectText adds even without parts serves as the first line of this
  // part; nine more complete its ten.
  for (int line = 2; line <= 10; ++line) noFile += "0,\"\"\r\n";
  const Case cases[] = {
      {"whole", {{"Other.hxa", whole}, {"Wing.hxc", wing}}, {}, {}},
      {"a part file that is not there", {{"Other.hxa", whole}}, {}, {}},
      {"no parts", {{"Other.hxa", ProjectText({})}}, {}, {}},
      {"locked",
       {{"Other.hxa", whole}, {"Wing.hxc", wing}},
       {"Other.hxa"},
       {"Other.hxa (it cannot be read)"}},
      {"the replaced project locked",
       {{"glider.hxa", whole}},
       {"glider.hxa"},
       {"glider.hxa (it cannot be read)"}},
      {"short", {{"Other.hxa", whole.substr(0, 300)}}, {}, {"Other.hxa (it ends before its part count)"}},
      {"empty", {{"Other.hxa", ""}}, {}, {"Other.hxa (it ends before its part count)"}},
      {"count not a number",
       {{"Other.hxa", ProjectText({"Wing"}, "x1")}},
       {},
       {"Other.hxa (its part count is not a number)"}},
      {"count negative",
       {{"Other.hxa", ProjectText({}, "-1")}},
       {},
       {"Other.hxa (its part count is not a number)"}},
      {"fewer parts than counted",
       {{"Other.hxa", ProjectText({"A", "B", "C"}, "9")}},
       {},
       {"Other.hxa (it names 9 parts and holds 3)"}},
      {"a part cut short",
       {{"Other.hxa", whole.substr(0, whole.size() - 20)}},
       {},
       {"Other.hxa (it names 1 part and holds 0)"}},
      {"a part without a file", {{"Other.hxa", noFile}}, {}, {"Other.hxa (its part 1 names no file)"}},
      {"a part twice",
       {{"Other.hxa", ProjectText({"Wing", "Tail", "WING"})}},
       {},
       {"Other.hxa (it names WING.hxc twice)"}},
      {"a part file locked",
       {{"Other.hxa", whole}, {"Wing.hxc", wing}},
       {"Wing.hxc"},
       {"Other.hxa (its part file Wing.hxc cannot be read)"}},
      {"a part file cut short",
       {{"Other.hxa", whole}, {"Wing.hxc", PartText({"Wing_0", "Wing_1"}, "12")}},
       {},
       {"Other.hxa (its part file Wing.hxc names 12 polygons and holds 2)"}},
      {"a part file's count not a number",
       {{"Other.hxa", whole}, {"Wing.hxc", PartText({}, "two")}},
       {},
       {"Other.hxa (its part file Wing.hxc has a polygon count that is not a number)"}},
      {"a part file without its count",
       {{"Other.hxa", whole}, {"Wing.hxc", "\"\",\"Wing\",\"\"\r\n"}},
       {},
       {"Other.hxa (its part file Wing.hxc ends before its polygon count)"}},
      {"two projects of one damaged part file",
       {{"A.hxa", whole}, {"B.hxa", whole}, {"Wing.hxc", wing}},
       {"Wing.hxc"},
       {"A.hxa (its part file Wing.hxc cannot be read)", "B.hxa (its part file Wing.hxc cannot be read)"}},
      // The run's own entries are no projects, whatever they hold.
      {"the run's own",
       {{".kwc2hx-journal.hxa", "x"}, {".KWC2HX-lock.hxa", ""}},
       {".kwc2hx-journal.hxa"},
       {}},
  };
  for (const Case& c : cases) {
    Folder folder(c.files, c.locked);
    // The whole list is compared, order included, so A.hxa must come before B.hxa.
    EXPECT_EQ(EnglishTexts(folder.Read().Unread()), c.unread) << c.what;
  }
}

// Only what the replaced project alone references may be written over: a part keeps clear of every
// other part or polygon file in the directory, known or not, but only of those its files would hit.
TEST(ProjectFolder, StemsKeepClearOfEveryFileNotTheReplacedProjectsAlone) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> files;
    std::vector<std::string> locked;
    // The stem and polygon count asked for; `stem` is the one expected back.
    std::string part;
    std::size_t polygons;
    std::string stem;
  };
  // These two texts stand for Fuselage.hxc and Fuselage_0.hxp. Named by a readable glider.hxa
  // alone, both may be written over; named by Other.hxa, both must stay.
  const std::string fuselage = ProjectText({"Fuselage"});
  const std::string fuselageParts = PartText({"Fuselage_0"});
  // Without a readable glider.hxa and part file, nothing shows that the files are the replaced
  // project's own, so they are kept like a stranger's. The leftover Fuselage_1.hxp is kept too,
  // because Fuselage.hxc names only Fuselage_0: a part of two polygons would write over it and has
  // to move to Fuselage_2.
  const Case cases[] = {
      {"an empty directory", {}, {}, "Wing", 3, "Wing"},
      {"an orphan part file", {{"Wing.hxc", ""}}, {}, "Wing", 0, "Wing_2"},
      {"an orphan part file in another case", {{"WING.HXC", ""}}, {}, "wing", 1, "wing_2"},
      {"an orphan polygon file beyond the part's", {{"Wing_7.hxp", ""}}, {}, "Wing", 5, "Wing"},
      {"an orphan polygon file the part would write", {{"Wing_7.hxp", ""}}, {}, "Wing", 8, "Wing_2"},
      {"an orphan polygon file just past the part's", {{"Wing_7.hxp", ""}}, {}, "Wing", 7, "Wing"},
      {"an orphan polygon file in another case", {{"wING_0.HxP", ""}}, {}, "Wing", 1, "Wing_2"},
      {"the lowest orphan polygon file counts",
       {{"Wing_9.hxp", ""}, {"Wing_2.hxp", ""}},
       {},
       "Wing",
       3,
       "Wing_2"},
      {"names a part never writes",
       {{"Wing_07.hxp", ""}, {"Wing_x.hxp", ""}, {"Wing.hxp", ""}, {"Wing.txt", ""}},
       {},
       "Wing",
       100,
       "Wing"},
      {"the orphans of a longer stem", {{"Wing_2_0.hxp", ""}}, {}, "Wing", 3, "Wing"},
      {"the next stem kept as well", {{"Wing.hxc", ""}, {"Wing_2_0.hxp", ""}}, {}, "Wing", 1, "Wing_3"},
      {"an unnamed part's orphan", {{"_0.hxp", ""}}, {}, "", 1, "_2"},
      {"an unreadable neighbour",
       {{"Other.hxa", fuselage}, {"Fuselage.hxc", fuselageParts}},
       {"Other.hxa"},
       "Fuselage",
       1,
       "Fuselage_2"},
      {"an unreadable neighbour's polygon file",
       {{"Other.hxa", fuselage}, {"Fuselage_0.hxp", ""}},
       {"Other.hxa"},
       "Fuselage",
       1,
       "Fuselage_2"},
      {"a neighbour's stem", {{"Other.hxa", fuselage}}, {}, "FUSELAGE", 0, "FUSELAGE_2"},
      {"a neighbour's polygon file, not there yet",
       {{"Other.hxa", ProjectText({"Spar"})}, {"Spar.hxc", PartText({"Wing_3"})}},
       {},
       "Wing",
       4,
       "Wing_2"},
      {"the replaced project's own",
       {{"glider.hxa", fuselage}, {"Fuselage.hxc", fuselageParts}, {"Fuselage_0.hxp", ""}},
       {},
       "Fuselage",
       1,
       "Fuselage"},
      {"the replaced project's, with a leftover",
       {{"glider.hxa", fuselage}, {"Fuselage.hxc", fuselageParts}, {"Fuselage_1.hxp", ""}},
       {},
       "Fuselage",
       2,
       "Fuselage_2"},
      {"the replaced project's, shared with another",
       {{"glider.hxa", fuselage},
        {"Other.hxa", ProjectText({"Spar"})},
        {"Spar.hxc", PartText({"Fuselage_0"})},
        {"Fuselage.hxc", fuselageParts},
        {"Fuselage_0.hxp", ""}},
       {},
       "Fuselage",
       1,
       "Fuselage_2"},
      {"the replaced project unreadable",
       {{"glider.hxa", fuselage}, {"Fuselage.hxc", fuselageParts}},
       {"glider.hxa"},
       "Fuselage",
       0,
       "Fuselage_2"},
      {"the replaced project's part file unreadable",
       {{"glider.hxa", fuselage}, {"Fuselage.hxc", fuselageParts}, {"Fuselage_0.hxp", ""}},
       {"Fuselage.hxc"},
       "Fuselage",
       1,
       "Fuselage_2"},
  };
  for (const Case& c : cases) {
    Folder folder(c.files, c.locked);
    // A stem in use gets _2, then _3, and each candidate is checked again for the same polygon
    // count. With Wing.hxc and Wing_2_0.hxp present, a part of one polygon passes over Wing and
    // Wing_2 and gets Wing_3.
    EXPECT_EQ(folder.Read().StemsInUse().Claim(c.part, c.polygons), c.stem) << c.what;
  }
}

// The project of the same name in another letter case is the one replaced, read from the files the
// writer itself writes.
TEST(ProjectFolder, TheProjectOfTheSameNameInAnyCaseIsReplaced) {
  MemoryFileSystem sink;
  std::vector<Message> warnings;
  ProgressDisplay progress;
  const DesignDocument document = test::MakeDocument(
      {MakePart("Fuselage", {Point(0, 0, 0)}, {{0}, {0}}), MakePart("Fin", {Point(0, 0, 0)}, {{0}})});
  // This project must be written first: it takes the stem Fin, so the Fin of the second project is
  // written as Fin_2.
  WriteProject(OutputSettings{kDir, "GLIDER", "Glider"}, document, sink, progress, warnings);
  WriteProject(OutputSettings{kDir, "other", "Other"}, test::MakeDocument({MakePart("Fin", {}, {{0}})}), sink,
               progress, warnings);

  const ProjectFolder read = ProjectFolder::Read(kDir, "glider", sink);
  // Part files come first, in the project's order, then the polygon files part by part. The
  // project file itself is not listed.
  EXPECT_THAT(read.ReplacedFiles(),
              ElementsAre("Fuselage.hxc", "Fin.hxc", "Fuselage_0.hxp", "Fuselage_1.hxp", "Fin_0.hxp"));
  // The answer is the name as spelled in the directory, not as asked for.
  EXPECT_EQ(read.EntryNamed("Glider.hxa"), "GLIDER.hxa");
  EXPECT_FALSE(read.UsedByOthers("fuselage.hxc"));
  EXPECT_TRUE(read.UsedByOthers("FIN_2.hxc"));
  EXPECT_THAT(read.Unread(), IsEmpty());
}

// On Linux a name may have no Windows-1252 text; such a project is still another project, read by the
// platform's name, and its files are kept.
TEST(ProjectFolder, AProjectNamedOutsideWindows1252IsReadAsAnyOther) {
  const fs::path dir = fs::temp_directory_path() /
                       ("kwc2hx-folder-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                        "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  // Files left by a run that broke off would be read as part of the folder. Removing a path that
  // does not exist is no error.
  fs::remove_all(dir);
  fs::create_directories(dir);
  // Binary mode keeps the \r\n line ends as they are on every platform. The stream is a temporary,
  // so the file is closed before the next statement.
  const auto put = [&dir](const std::string& name, const std::string& bytes) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
  };
  put("\xd0\xa2\xd1\x80\xd0\xb5\xd0\xbd\xd0\xb5\xd1\x80.hxa", ProjectText({"Wing", "Fl\xfcgel"}));  // Тренер
  put("Wing.hxc", PartText({"Wing_0"}));
  put("Wing_0.hxp", "");
  put("Fl\xc3\xbcgel.hxc", PartText({"Fl\xfcgel_0"}));  // the part file of "Flügel"

  const std::unique_ptr<FileSystem> files = MakePlatformFileSystem();
  const ProjectFolder read = ProjectFolder::Read(dir.string() + "/", "glider", *files);
  EXPECT_THAT(read.Unread(), IsEmpty());
  EXPECT_TRUE(read.UsedByOthers("Wing_0.hxp"));
  // An empty Unread() would not show that the project was read at all, and a part file not found
  // is no fault. This name can come only from inside the second part file, so the stem with byte
  // 0xFC must have been matched to the UTF-8 name on disk.
  EXPECT_TRUE(read.UsedByOthers("FL\xdcGEL_0.hxp"));
  EXPECT_EQ(read.StemsInUse().Claim("Wing", 1), "Wing_2");
  // The checks above are all EXPECT_, which let the test go on after a failure, so the directory
  // is still removed.
  fs::remove_all(dir);
}

}  // namespace
}  // namespace kwc2hx
