#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/ProgramRun.h"
#include "support/DesignBuilder.h"
#include "support/ExchangeEncoder.h"
#include "support/FileContents.h"

namespace kwc2hx {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

const std::string kSample = std::string(KWC2HX_SOURCE_DIR) + "/examples/sample-aircraft.kwc";
// Holds the expected files of the converted sample. The project file in it has the placeholder
// @OUTPUT_DIR@ where the output directory belongs.
const fs::path kGolden = fs::path(KWC2HX_SOURCE_DIR) / "tests/writer/golden/sample-aircraft";

// Replaces what an existing file held. The parent directory must be there already, as a stream
// creates none.
void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

using Result = test::ProgramResult;

// Runs the kwc2hx program in a fresh directory of its own, with stdout and stderr captured.
class ConvertCommand : public test::ProgramTest {
 protected:
  ConvertCommand() : ProgramTest("convert") {}

  // The program's messages name files by their full path, so expected texts are built with this.
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  // An exchange file of `parts`, the way the host writes one.
  std::string Exchange(const DesignDocument& document) const {
    SceneSettings scene;
    test::ExchangeEncoder encoder;
    encoder.File(scene, document);
    // A later call overwrites this file, so the returned path stands for the latest design only.
    const std::string path = Path("design.kwc");
    const auto& bytes = encoder.Bytes();
    WriteFile(path, std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    return path;
  }
};

TEST_F(ConvertCommand, SampleAircraftGivesTheExpectedProjectByteForByte) {
  // The quotes in the aircraft's name make the comparison cover how such a name is written into
  // the project file.
  const Result result = Kwc2hx({"convert", kSample, "--output-dir", "out/trainer", "--project", "trainer",
                                "--aircraft", "Trainer \"T-1\""});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_THAT(result.err, IsEmpty());
  // The closing slash is kept on purpose: names are appended to this string below, and the summary
  // prints the directory the same way.
  const std::string outputDir = (dir_ / "out/trainer/").string();
  // 304 files are one .hxa project, 9 .hxc parts and 294 .hxp polygons.
  EXPECT_EQ(result.out,
            "converted 9 parts, 294 polygons: 304 files written, project " + outputDir + "trainer.hxa\n");

  std::set<std::string> expected, written;
  for (const auto& entry : fs::directory_iterator(kGolden)) expected.insert(entry.path().filename().string());
  for (const auto& entry : fs::directory_iterator(outputDir))
    written.insert(entry.path().filename().string());
  // Comparing the sets of names first reports a missing or an extra file by name, before any
  // contents are looked at.
  EXPECT_EQ(written, expected);
  for (const std::string& name : expected) {
    std::string bytes = test::ReadWholeFile(kGolden / name);
    // The 12 is the length of the placeholder, which has to change with it. If the placeholder
    // were gone from the expected file, replace would throw, as find would return npos.
    if (name == "trainer.hxa") bytes.replace(bytes.find("@OUTPUT_DIR@"), 12, outputDir);
    EXPECT_TRUE(test::ReadWholeFile(outputDir + name) == bytes)
        << name << " differs from " << (kGolden / name);
  }
}

// Converting again says how many files were written and how many were already as they would be, the
// materials an OBJ writes beside itself among them.
TEST_F(ConvertCommand, ConvertingAgainCountsTheFilesUpToDate) {
  struct Case {
    const char* aircraft;
    bool model;          // --model obj
    const char* edited;  // a file changed by hand before the run
    const char* counts;
  };
  const Case cases[] = {
      {"Trainer", false, nullptr, "0 files written, 304 up to date"},
      // The aircraft's name is in the project file alone.
      {"Trainer T-2", false, nullptr, "1 file written, 303 up to date"},
      {"Trainer T-2", true, nullptr, "2 files written, 304 up to date"},
      {"Trainer T-2", true, "trainer.mtl", "1 file written, 305 up to date"},
  };
  ASSERT_EQ(
      Kwc2hx({"convert", kSample, "-o", "out", "--project", "trainer", "--aircraft", "Trainer"}).exitCode, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.counts);
    if (c.edited != nullptr) std::ofstream(dir_ / "out" / c.edited, std::ios::app) << "# by hand\n";
    std::vector<std::string> arguments = {"convert",   kSample,   "-o",         "out",
                                          "--project", "trainer", "--aircraft", c.aircraft};
    if (c.model) arguments.insert(arguments.end(), {"--model", "obj"});
    const Result result = Kwc2hx(arguments);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string model = c.model ? ", model " + (dir_ / "out/trainer.obj").string() : "";
    EXPECT_EQ(result.out, "converted 9 parts, 294 polygons: " + std::string(c.counts) + ", project " +
                              (dir_ / "out/trainer.hxa").string() + model + "\n");
  }
}

TEST_F(ConvertCommand, UnreadableInputCreatesNothing) {
  const std::string sample = test::ReadWholeFile(kSample);
  // Half of the sample starts out valid, so the failure comes after part of the design has been
  // read.
  WriteFile(Path("short.kwc"), sample.substr(0, sample.size() / 2));
  // The hex escape ends before the K, which is no hex digit, so the file begins with the byte 5
  // followed by the letters.
  WriteFile(Path("other.kwc"), "\x05KWCAX and more");
  struct Case {
    std::string input;
    std::string message;
  };
  const Case cases[] = {
      {Path("missing.kwc"), "cannot open " + Path("missing.kwc")},
      {Path("short.kwc"), "ends early"},
      {Path("other.kwc"), "is not an exchange file"},
  };
  for (const Case& c : cases) {
    // Neither "out" nor "out/new" exists yet. Looking for "out" afterwards shows that not even the
    // parent was created.
    const Result result = Kwc2hx({"convert", c.input, "--output-dir", "out/new", "--project", "p"});
    EXPECT_EQ(result.exitCode, 1) << c.input;
    EXPECT_THAT(result.err, StartsWith("kwc2hx: error: ")) << c.input;
    EXPECT_THAT(result.err, HasSubstr(c.message)) << c.input;
    EXPECT_FALSE(fs::exists(dir_ / "out")) << c.input;
  }
}

TEST_F(ConvertCommand, UsageErrorsExitTwo) {
  // The first three leave out one required argument each: the project, the output directory, the
  // exchange file. The fourth gives an empty output directory, and the last adds an unknown
  // option.
  const std::vector<std::vector<std::string>> cases = {
      {"convert", kSample, "--output-dir", "out"},
      {"convert", kSample, "--project", "p"},
      {"convert", "--output-dir", "out", "--project", "p"},
      {"convert", kSample, "--output-dir", "", "--project", "p"},
      {"convert", kSample, "--output-dir", "out", "--project", "p", "--colour"},
  };
  for (const auto& args : cases) {
    const Result result = Kwc2hx(args);
    EXPECT_EQ(result.exitCode, 2) << args.size() << ": " << result.err;
    EXPECT_FALSE(fs::exists(dir_ / "out"));
  }
  // What the project files cannot hold is refused before the design is read or anything is created.
  struct Refusal {
    std::vector<std::string> options;
    const char* message;
  };
  // Byte positions count from 0: in "Fl\xfcgel" the F is 0, the l is 1 and the bad byte is 2. A
  // character that is valid UTF-8 but has no place in Windows-1252 is named by its code point
  // instead.
  const Refusal refusals[] = {
      {{"--project", "a/b"}, "kwc2hx: error: \"a/b\" cannot be a project's file name: it holds '/'\n"},
      {{"--project", ""}, "kwc2hx: error: \"\" cannot be a project's file name: it is empty\n"},
      {{"--project", "NUL"},
       "kwc2hx: error: \"NUL\" cannot be a project's file name: Windows keeps that name for a device\n"},
      {{"--project", "x."}, "kwc2hx: error: \"x.\" cannot be a project's file name: it ends in a dot\n"},
      {{"--project", "\xe4\xb8\xad"},
       "kwc2hx: error: --project: '\xe4\xb8\xad' (U+4E2D) is not a Windows-1252 character\n"},
      {{"--project", "p", "--aircraft", "Fl\xfcgel"},
       "kwc2hx: error: --aircraft: byte 0xFC at position 2 is not UTF-8\n"},
      {{"--project", "p", "--hangarix-dir", "C:\\\xe2\x9c\x88"},
       "kwc2hx: error: --hangarix-dir: '\xe2\x9c\x88' (U+2708) is not a Windows-1252 character\n"},
  };
  for (const Refusal& r : refusals) {
    // The exchange file does not exist. Had the program tried to open it first, it would exit with
    // 1 and "cannot open", so exit code 2 proves that the options are checked earlier.
    std::vector<std::string> args = {"convert", "missing.kwc", "--output-dir", "out"};
    args.insert(args.end(), r.options.begin(), r.options.end());
    const Result result = Kwc2hx(args);
    EXPECT_EQ(result.exitCode, 2) << r.message;
    EXPECT_EQ(result.err, r.message);
    EXPECT_FALSE(fs::exists(dir_ / "out"));
  }

  const Result help = Kwc2hx({"convert", "--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_THAT(help.out, HasSubstr("Example: kwc2hx convert "));
}

TEST_F(ConvertCommand, OutputDirectoryAndNamesGoIntoLineOneAsGiven) {
  struct Case {
    // These replace the common --output-dir and --project, since the spelling of the options is
    // itself under test.
    std::vector<std::string> options;
    std::string projectFile;
    std::string lineOne;
  };
  const std::string abs = dir_.string();
  // Line one holds the project's path, the aircraft's name and "99.0", each in quotes. Without
  // --aircraft the project's name is used, but an empty name that was given stays empty. Quotes
  // inside a name are not escaped, and a ".." in the directory is not resolved.
  const Case cases[] = {
      {{"--output-dir", "a/b/c", "--project", "p"},
       abs + "/a/b/c/p.hxa",
       "\"" + abs + "/a/b/c/p.hxa\",\"p\", \"99.0\""},
      {{"--output-dir", "d/", "--project", "p", "--aircraft", ""},
       abs + "/d/p.hxa",
       "\"" + abs + "/d/p.hxa\",\"\", \"99.0\""},
      // An option given with "=" and nothing after it is an empty text, not the next argument.
      {{"--output-dir=g", "--project=p", "--aircraft="},
       abs + "/g/p.hxa",
       "\"" + abs + "/g/p.hxa\",\"\", \"99.0\""},
      // A project named by its file's name is that project; only the extension goes, in any letter case.
      {{"--output-dir", abs + "/e/../f", "--project", "x.hxa", "--aircraft", "Cub, \"yellow\""},
       abs + "/e/../f/x.hxa",
       "\"" + abs + "/e/../f/x.hxa\",\"Cub, \"yellow\"\", \"99.0\""},
      {{"-o", "j", "--project", "v1.2.HXA"},
       abs + "/j/v1.2.hxa",
       "\"" + abs + "/j/v1.2.hxa\",\"v1.2\", \"99.0\""},
      {{"-o", "k", "--project", "hxa"}, abs + "/k/hxa.hxa", "\"" + abs + "/k/hxa.hxa\",\"hxa\", \"99.0\""},
      // Texts come in as UTF-8 and go into the file as Windows-1252; the file is named in UTF-8.
      {{"--output-dir", "\xc3\xa9t\xc3\xa9", "--project", "\xc3\x89l\xc3\xa8ve", "--aircraft",
        "Fl\xc3\xbcgel \xe2\x82\xac"},
       abs + "/\xc3\xa9t\xc3\xa9/\xc3\x89l\xc3\xa8ve.hxa",
       "\"" + abs + "/\xe9t\xe9/\xc9l\xe8ve.hxa\",\"Fl\xfcgel \x80\", \"99.0\""},
      // The directory as Hangarix will see it, with a closing backslash where it has none.
      {{"--output-dir", "h", "--project", "p", "--hangarix-dir", "C:\\Projects"},
       abs + "/h/p.hxa",
       "\"C:\\Projects\\p.hxa\",\"p\", \"99.0\""},
      {{"--output-dir", "i", "--project", "p", "--hangarix-dir", "D:/hx/"},
       abs + "/i/p.hxa",
       "\"D:/hx/p.hxa\",\"p\", \"99.0\""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"convert", kSample};
    args.insert(args.end(), c.options.begin(), c.options.end());
    // With --quiet a successful run has nothing to say, which the check for an empty stdout relies
    // on.
    args.push_back("--quiet");
    const Result result = Kwc2hx(args);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_THAT(result.out, IsEmpty());
    const std::string project = test::ReadWholeFile(c.projectFile);
    // Lines end in CR LF, so everything before the first pair is line one. It is compared in
    // Windows-1252: an é that takes the two bytes C3 A9 in the file's name is the single byte E9
    // here.
    EXPECT_EQ(project.substr(0, project.find("\r\n")), c.lineOne);
  }
}

TEST_F(ConvertCommand, WarningsGoToStderrAndTheConversionSucceeds) {
  DesignDocument document;
  // Two limits are crossed in one design. There are 32 parts for 30 places, and the part at i == 4
  // names vertex 3 although its points are 0 to 2. The warning counts parts from 1 and polygons
  // from 0, hence "part 5" and "polygon 0".
  for (int i = 0; i < 32; ++i) {
    DesignPart part;
    part.name = "Wheel";
    part.points.resize(3);
    DesignPolygon polygon;
    polygon.vertexIndices = {0, 1, i == 4 ? 3u : 2u};
    part.polygons.push_back(polygon);
    document.parts.push_back(part);
  }
  const std::string input = Exchange(document);
  // The second round replaces the project of the first and must give the same warnings: --quiet
  // silences the summary on stdout, not stderr.
  for (bool quiet : {false, true}) {
    std::vector<std::string> args = {"convert", input, "--output-dir", "out", "--project", "p"};
    if (quiet) args.push_back("--quiet");
    const Result result = Kwc2hx(args);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(
        result.err,
        "kwc2hx: warning: the design has 32 parts and a Hangarix project holds 30: the last 2 parts "
        "were left "
        "out\n"
        "kwc2hx: warning: part 5 \"Wheel\": polygon 0 names a vertex the part does not have (index 3; the "
        "part has 3 points); that vertex was left out of the polygon\n");
    EXPECT_EQ(result.out.empty(), quiet);
  }
  // All the parts are called "Wheel", so the first takes that stem and the following ones Wheel_2,
  // Wheel_3 and so on. Wheel_30 is the last part that fits, and Wheel_31 would be the first one
  // left out.
  EXPECT_TRUE(fs::exists(dir_ / "out/Wheel_30.hxc"));
  EXPECT_FALSE(fs::exists(dir_ / "out/Wheel_31.hxc"));
}

TEST_F(ConvertCommand, WriteFailuresExitOneNamingTheFile) {
  // Here the name of the project file itself is taken by a directory.
  fs::create_directories(dir_ / "taken/p.hxa");
  // A directory where a polygon file of the project being replaced stands: a name nobody owns would
  // only move the part on.
  ASSERT_EQ(Kwc2hx({"convert", kSample, "--output-dir", "polygon", "--project", "p"}).exitCode, 0);
  // The file has to go first, as a directory cannot be created under a name that a file holds.
  fs::remove(dir_ / "polygon/Fin_3.hxp");
  fs::create_directories(dir_ / "polygon/Fin_3.hxp");
  // Lists names only, without telling a file from a directory.
  const auto entries = [this](const std::string& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_ / dir))
      names.insert(entry.path().filename().string());
    return names;
  };
  struct Case {
    std::string dir;
    std::string message;
  };
  const std::string inItsPlace =
      ": a directory or something else that is not a file is in its place; nothing in ";
  const Case cases[] = {
      {"taken", "cannot write " + Path("taken/p.hxa") + inItsPlace + Path("taken") + "/ was changed"},
      {"polygon",
       "cannot write " + Path("polygon/Fin_3.hxp") + inItsPlace + Path("polygon") + "/ was changed"},
  };
  // The listings are taken before any run, so that they show the folders untouched.
  std::map<std::string, std::set<std::string>> before;
  for (const Case& c : cases) before[c.dir] = entries(c.dir);
  for (const Case& c : cases) {
    const Result result = Kwc2hx({"convert", kSample, "--output-dir", c.dir, "--project", "p"});
    EXPECT_EQ(result.exitCode, 1) << c.dir;
    EXPECT_EQ(result.err, "kwc2hx: error: " + c.message + "\n") << c.dir;
    EXPECT_THAT(result.out, IsEmpty()) << c.dir;
  }
  // Nothing is written, and what stands in the way stays.
  for (const Case& c : cases) EXPECT_EQ(entries(c.dir), before[c.dir]) << c.dir;
  // The listing alone would not notice if a file had taken the directory's place under the same
  // name.
  EXPECT_TRUE(fs::is_directory(dir_ / "polygon/Fin_3.hxp"));
}

TEST_F(ConvertCommand, PreviewIsWrittenBesideTheProject) {
  const Result result = Kwc2hx({"convert", kSample, "--output-dir", "out", "--project", "p", "--preview"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  // The picture takes the project's name, and the summary gains its path.
  EXPECT_THAT(result.out, HasSubstr(", preview " + Path("out/p.svg")));
  EXPECT_THAT(test::ReadWholeFile(dir_ / "out/p.svg"), HasSubstr("<svg"));
}

// A model for a slicer beside the project tells, as export does, which parts a slicer cannot fill.
TEST_F(ConvertCommand, AModelForASlicerSaysWhichPartsItCannotFill) {
  const std::string input = Exchange(test::MakeDocument(
      {test::PartFromCoordinates("Quad", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2, 3}})}));
  const std::string note =
      "kwc2hx: part 1 \"Quad\" is not closed: 4 edges with one face only, which a slicer does not fill\n";
  struct Case {
    std::vector<std::string> flags;
    bool said;
  };
  const Case cases[] = {
      {{"--model", "stl"}, true},
      {{"--model", "3mf", "--glb"}, true},
      {{"--model", "stl", "--quiet"}, false},
      {{"--glb"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.flags));
    std::vector<std::string> arguments = {"convert", input, "--output-dir", "out", "--project", "p"};
    arguments.insert(arguments.end(), c.flags.begin(), c.flags.end());
    const Result result = Kwc2hx(arguments);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    if (c.said) {
      EXPECT_THAT(result.err, HasSubstr(note));
    } else {
      EXPECT_THAT(result.err, Not(HasSubstr("not closed")));
    }
  }
}

// The names of the files directly in `directory`.
std::set<std::string> FilesIn(const fs::path& directory) {
  // The iterator does not descend, but it does return hidden entries and subdirectories. A staging
  // folder or a journal left behind therefore makes a comparison of listings fail.
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) names.insert(entry.path().filename().string());
  return names;
}

// Builds a small valid design with one part for each name, repeated and empty names included.
DesignDocument PartsNamed(std::initializer_list<const char*> names) {
  DesignDocument document;
  for (const char* name : names) {
    DesignPart part;
    part.name = name;
    part.points.resize(3);
    DesignPolygon polygon;
    polygon.vertexIndices = {0, 1, 2};
    // Two polygons over the same three points give each part exactly three files. A part with the
    // stem Wing becomes Wing.hxc, Wing_0.hxp and Wing_1.hxp.
    part.polygons = {polygon, polygon};
    document.parts.push_back(part);
  }
  return document;
}

// Two aircraft in one folder that both have a "Fuselage" keep their own files; replacing one with a
// smaller design removes what only it used, and nothing of the other.
TEST_F(ConvertCommand, ProjectsInOneFolderStayWholeAndAReplacedOneLeavesNothingBehind) {
  // A failing ASSERT_EQ leaves only this lambda. The test goes on, and its later checks fail as
  // well.
  const auto convert = [&](const std::string& input, const char* project) {
    const Result result = Kwc2hx({"convert", input, "--output-dir", "out", "--project", project, "--quiet"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
  };
  convert(Exchange(PartsNamed({"Fuselage", "Wing"})), "first");
  // The copy lies outside "out", so it does not show up in the listing at the end.
  fs::copy_file(dir_ / "out/Fuselage.hxc", dir_ / "first-fuselage.hxc");
  // "Fuselage" belongs to the first project by now, so the second one's part has to move on to
  // Fuselage_2.
  convert(Exchange(PartsNamed({"Fuselage", "Tail"})), "second");
  EXPECT_EQ(test::ReadWholeFile(dir_ / "out/Fuselage.hxc"), test::ReadWholeFile(dir_ / "first-fuselage.hxc"));
  EXPECT_THAT(test::ReadWholeFile(dir_ / "out/second.hxa"), HasSubstr("\"Fuselage_2\",\"\"\r\n"));

  // The stem Fuselage is free for this run because the project being replaced owns it, so the part
  // does not become Fuselage_3. The three Wing files were used by the old version alone and
  // disappear.
  convert(Exchange(PartsNamed({"Fuselage"})), "first");
  EXPECT_EQ(FilesIn(dir_ / "out"),
            (std::set<std::string>{"first.hxa", "Fuselage.hxc", "Fuselage_0.hxp", "Fuselage_1.hxp",
                                   "second.hxa", "Fuselage_2.hxc", "Fuselage_2_0.hxp", "Fuselage_2_1.hxp",
                                   "Tail.hxc", "Tail_0.hxp", "Tail_1.hxp"}));
}

// The stems the project file lists, in its order.
std::vector<std::string> StemsListed(const std::string& project) {
  std::vector<std::string> stems;
  std::istringstream lines(project);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    if (number > 52 && (number - 53) % 10 == 0 && line.starts_with('"'))
      stems.push_back(line.substr(1, line.find('"', 1) - 1));
  }
  return stems;
}

// Each part takes the first free stem of its name in part order, beside what the folder holds already,
// and the files written are the ones the project lists.
TEST_F(ConvertCommand, PartsTakeTheFirstFreeStemsInPartOrder) {
  struct Case {
    const char* what;
    std::vector<const char*> neighbour;  // the parts of a project "other" in the folder first; none if empty
    std::vector<const char*> parts;
    std::vector<std::string> stems;
  };
  // In the second case the neighbour already holds A.hxc, so two parts called "A" become A_2 and
  // A_3. An empty name works the same way: its files are ".hxc", "_0.hxp" and "_1.hxp", and the
  // next nameless part takes the stem "_2".
  const Case cases[] = {
      {"three parts without names", {}, {"", "", ""}, {"", "_2", "_3"}},
      {"a neighbour holding A", {"A"}, {"A", "A"}, {"A_2", "A_3"}},
      {"a neighbour holding the empty stem", {""}, {"", "B", ""}, {"_2", "B", "_3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The position in the table gives each case a folder of its own, so that no case finds the
    // stems of another taken.
    const std::string out = std::string("out-") + std::to_string(&c - cases);
    const auto convert = [&](const std::vector<const char*>& names, const char* project) {
      DesignDocument document;
      // PartsNamed takes a braced list, which cannot be made from a vector at run time, so the
      // parts are built one by one and collected.
      for (const char* name : names) document.parts.push_back(PartsNamed({name}).parts[0]);
      return Kwc2hx({"convert", Exchange(document), "--output-dir", out, "--project", project, "--quiet"});
    };
    if (!c.neighbour.empty()) {
      ASSERT_EQ(convert(c.neighbour, "other").exitCode, 0);
    }
    // Without a neighbour the folder does not exist yet, and listing it would throw.
    const std::set<std::string> before =
        fs::exists(dir_ / out) ? FilesIn(dir_ / out) : std::set<std::string>{};
    const Result result = convert(c.parts, "p");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(StemsListed(test::ReadWholeFile(dir_ / out / "p.hxa")), c.stems);
    // Starting from the old listing means that every file of the neighbour has to be there still.
    std::set<std::string> expected = before;
    expected.insert("p.hxa");
    for (const std::string& stem : c.stems) {
      for (const char* suffix : {".hxc", "_0.hxp", "_1.hxp"}) expected.insert(stem + suffix);
    }
    EXPECT_EQ(FilesIn(dir_ / out), expected);
  }
}

// The summary counts every file written, the picture and the model beside the project too, and the
// materials beside an OBJ.
TEST_F(ConvertCommand, TheSummaryCountsEveryFileWritten) {
  struct Case {
    std::vector<std::string> flags;
    const char* count;
  };
  const Case cases[] = {
      {{}, "304 files"},
      {{"--preview"}, "305 files"},
      {{"--preview", "--glb"}, "306 files"},
      {{"--model", "obj"}, "306 files"},
  };
  int run = 0;
  for (const Case& c : cases) {
    const std::string out = "out-" + std::to_string(run++);
    std::vector<std::string> arguments = {"convert", kSample, "--output-dir", out, "--project", "p"};
    arguments.insert(arguments.end(), c.flags.begin(), c.flags.end());
    const Result result = Kwc2hx(arguments);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_THAT(result.out, HasSubstr(std::string(": ") + c.count + " written"));
    EXPECT_EQ(FilesIn(dir_ / out).size(), std::stoul(c.count));
  }
}

// A disk that fills up in the middle of the writing: the folder holds exactly what it held before.
TEST_F(ConvertCommand, ADiskThatFillsUpChangesNothing) {
  const fs::path disk = dir_ / "disk";
  fs::create_directories(disk);
  // Mounting needs rights that an ordinary account lacks, so the test is skipped where the command
  // fails.
  if (std::system(("mount -t tmpfs -o size=96k kwc2hx-test " + disk.string() + " 2>/dev/null").c_str()) != 0)
    GTEST_SKIP() << "cannot mount a small tmpfs here (needs root and a kernel that lets this process mount)";
  // The destructor unmounts on every way out of the test, a failed ASSERT included. It is declared
  // after the mount has succeeded, so a skipped test unmounts nothing.
  struct Unmount {
    fs::path path;
    ~Unmount() { std::system(("umount " + path.string()).c_str()); }
  } unmount{disk};

  // The four files of this project fit. A tmpfs hands out whole memory pages, and with pages of 4
  // KiB the 96 KiB are only 24 of them, far too few for the 304 files of the sample below.
  const Result first = Kwc2hx(
      {"convert", Exchange(PartsNamed({"Fuselage"})), "--output-dir", "disk", "--project", "p", "--quiet"});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  std::map<std::string, std::string> before;
  for (const std::string& name : FilesIn(disk)) before[name] = test::ReadWholeFile(disk / name);

  const Result full = Kwc2hx({"convert", kSample, "--output-dir", "disk", "--project", "p", "--quiet"});
  EXPECT_EQ(full.exitCode, 1);
  // The message has to give the system's reason and also say that the old project is untouched.
  EXPECT_THAT(full.err, HasSubstr("No space left on device; nothing in " + disk.string() + "/ was changed"));
  std::map<std::string, std::string> after;
  for (const std::string& name : FilesIn(disk)) after[name] = test::ReadWholeFile(disk / name);
  // Names and contents are both compared, so a half-written file would be noticed as much as a
  // leftover one.
  EXPECT_EQ(after, before);
}

// Nothing is written through a link: one in a project file's place is replaced by the file, and what it
// points to stays; a replaced file keeps its permissions.
TEST_F(ConvertCommand, LinksAreReplacedNotFollowedAndModesAreKept) {
  ASSERT_EQ(Kwc2hx({"convert", kSample, "--output-dir", "out", "--project", "p", "--quiet"}).exitCode, 0);
  // The project file lives elsewhere, and the link to it is read as the project it is.
  fs::rename(dir_ / "out/p.hxa", dir_ / "elsewhere.hxa");
  // The bytes are kept so that a write through the link would show.
  const std::string elsewhere = test::ReadWholeFile(dir_ / "elsewhere.hxa");
  fs::create_symlink(dir_ / "elsewhere.hxa", dir_ / "out/p.hxa");
  // Read and write for the owner alone differs from what a new file gets under the usual umask, so
  // a file created afresh without copying the mode would be noticed.
  fs::permissions(dir_ / "out/Fin.hxc", fs::perms::owner_read | fs::perms::owner_write);

  // The new aircraft name makes the new project file differ from the old one, without which the
  // next check would prove nothing.
  const Result result =
      Kwc2hx({"convert", kSample, "--output-dir", "out", "--project", "p", "--aircraft", "New"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(test::ReadWholeFile(dir_ / "elsewhere.hxa"), elsewhere);
  EXPECT_FALSE(fs::is_symlink(dir_ / "out/p.hxa"));
  EXPECT_THAT(test::ReadWholeFile(dir_ / "out/p.hxa"), HasSubstr("\"New\",\"\"\r\n"));
  // perms::all covers the read, write and execute bits, so the set-user-ID, set-group-ID and
  // sticky bits play no part here.
  EXPECT_EQ(fs::status(dir_ / "out/Fin.hxc").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

// The picture and the model are in the project's transaction: one that cannot be written leaves the
// old project; preview -o and export -o replace their file whole or not at all.
TEST_F(ConvertCommand, FilesBesideTheProjectAreWrittenWithItOrNotAtAll) {
  ASSERT_EQ(Kwc2hx({"convert", kSample, "--output-dir", "out", "--project", "p", "--quiet"}).exitCode, 0);
  const std::string before = test::ReadWholeFile(dir_ / "out/p.hxa");
  const std::set<std::string> names = FilesIn(dir_ / "out");
  // A directory takes the place of the model, the one file of the coming run that then cannot be
  // written.
  fs::create_directories(dir_ / "out/p.glb");
  // The design has a single part with another name than the sample's, so even a partial
  // replacement would change the listing or the project file.
  const Result blocked =
      Kwc2hx({"convert", Exchange(PartsNamed({"Other"})), "--output-dir", "out", "--project", "p", "--glb"});
  EXPECT_EQ(blocked.exitCode, 1);
  EXPECT_THAT(blocked.err, HasSubstr("cannot write " + Path("out/p.glb") + ": a directory"));
  // The obstacle has to go before the folder is listed, because it was not there when the names
  // were taken.
  fs::remove(dir_ / "out/p.glb");
  EXPECT_EQ(FilesIn(dir_ / "out"), names);
  EXPECT_EQ(test::ReadWholeFile(dir_ / "out/p.hxa"), before);

  for (const char* command : {"preview", "export"}) {
    SCOPED_TRACE(command);
    // The name has no extension, so preview and export both accept it and can share the loop.
    const fs::path target = dir_ / command / "picture";
    // The directory at the target is not empty, which keeps it from being replaced by a simple
    // rename. This call also creates the parent folder that the file written below needs.
    fs::create_directories(target / "in-the-way");
    const Result refused = Kwc2hx({command, kSample, "-o", target.string()});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(fs::is_directory(target / "in-the-way"));
    // remove_all is needed here, as remove fails on a directory that still holds something.
    fs::remove_all(target);
    WriteFile(target, "old");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_EQ(Kwc2hx({command, kSample, "-o", target.string()}).exitCode, 0);
    EXPECT_NE(test::ReadWholeFile(target), "old");
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    // The one entry is the target itself. Hidden names are listed too, so a temporary file left
    // beside it would make two.
    EXPECT_EQ(FilesIn(target.parent_path()).size(), 1u) << "a hidden file stayed beside it";
  }
}

// recover finishes a committed run that was stopped, undoes one that was not, and says which.
TEST_F(ConvertCommand, RecoverFinishesOrUndoesAnInterruptedRunAndSaysSo) {
  ASSERT_EQ(Kwc2hx({"convert", kSample, "--output-dir", "out", "--project", "p", "--quiet"}).exitCode, 0);
  const std::set<std::string> names = FilesIn(dir_ / "out");
  // Finding nothing to do is a success, with a message of its own.
  const Result none = Kwc2hx({"recover", "out"});
  EXPECT_EQ(none.exitCode, 0);
  EXPECT_EQ(none.out, "nothing to recover in " + Path("out") + "/\n");

  // What a run stopped before its commit point leaves: a staging folder and a journal cut short.
  fs::create_directories(dir_ / "out/.kwc2hx-staging-1-0-0");
  WriteFile(dir_ / "out/.kwc2hx-staging-1-0-0/Fin.hxc", "new");
  // The journal names the staging folder and breaks off inside the word that starts its third
  // line, so it stands for a run that never reached its commit point and has to be undone.
  WriteFile(dir_ / "out/.kwc2hx-journal", "kwc2hx journal 1\nfolder .kwc2hx-staging-1-0-0\nrepla");
  const Result undone = Kwc2hx({"recover", "out"});
  EXPECT_EQ(undone.exitCode, 0) << undone.err;
  EXPECT_EQ(undone.out, "removed what an interrupted conversion left in " + Path("out") +
                            "/; its projects are as they were before it\n");
  // The staging folder and the journal would both appear in this listing, so equal names show that
  // they are gone.
  EXPECT_EQ(FilesIn(dir_ / "out"), names);

  // The command line itself is well formed, so a missing directory gives exit code 1 and not 2.
  const Result missing = Kwc2hx({"recover", "nowhere"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.err, "kwc2hx: error: there is no directory " + Path("nowhere") + "/\n");
}

}  // namespace
}  // namespace kwc2hx
