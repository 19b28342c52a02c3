#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/ProgramRun.h"
#include "support/ExchangeEncoder.h"
#include "support/FileContents.h"

namespace kwc2hx {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

const std::string kSample = std::string(KWC2HX_SOURCE_DIR) + "/examples/sample-aircraft.kwc";
const fs::path kGolden = fs::path(KWC2HX_SOURCE_DIR) / "tests/writer/golden/sample-aircraft";

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

using Result = test::ProgramResult;

// Runs the kwc2hx program in a fresh directory of its own, with stdout and stderr captured.
class ConvertCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           (std::string("kwc2hx-convert-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  Result Kwc2hx(const std::vector<std::string>& args) const { return test::RunKwc2hx(dir_, args); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  // An exchange file of `parts`, the way the host writes one.
  std::string Exchange(const DesignDocument& document) const {
    SceneSettings scene;
    test::ExchangeEncoder encoder;
    encoder.File(scene, document);
    const std::string path = Path("design.kwc");
    const auto& bytes = encoder.Bytes();
    WriteFile(path, std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    return path;
  }

  fs::path dir_;
};

TEST_F(ConvertCommand, SampleAircraftGivesTheExpectedProjectByteForByte) {
  const Result result = Kwc2hx({"convert", kSample, "--output-dir", "out/trainer", "--project", "trainer",
                                "--aircraft", "Trainer \"T-1\""});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_THAT(result.err, IsEmpty());
  const std::string outputDir = (dir_ / "out/trainer/").string();
  EXPECT_EQ(result.out,
            "converted 9 parts, 294 polygons: 304 files written, project " + outputDir + "trainer.hxa\n");

  std::set<std::string> expected, written;
  for (const auto& entry : fs::directory_iterator(kGolden)) expected.insert(entry.path().filename().string());
  for (const auto& entry : fs::directory_iterator(outputDir))
    written.insert(entry.path().filename().string());
  EXPECT_EQ(written, expected);
  for (const std::string& name : expected) {
    std::string bytes = test::ReadWholeFile(kGolden / name);
    if (name == "trainer.hxa") bytes.replace(bytes.find("@OUTPUT_DIR@"), 12, outputDir);
    EXPECT_TRUE(test::ReadWholeFile(outputDir + name) == bytes)
        << name << " differs from " << (kGolden / name);
  }
}

TEST_F(ConvertCommand, UnreadableInputCreatesNothing) {
  const std::string sample = test::ReadWholeFile(kSample);
  WriteFile(Path("short.kwc"), sample.substr(0, sample.size() / 2));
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
    const Result result = Kwc2hx({"convert", c.input, "--output-dir", "out/new", "--project", "p"});
    EXPECT_EQ(result.exitCode, 1) << c.input;
    EXPECT_THAT(result.err, StartsWith("kwc2hx: error: ")) << c.input;
    EXPECT_THAT(result.err, HasSubstr(c.message)) << c.input;
    EXPECT_FALSE(fs::exists(dir_ / "out")) << c.input;
  }
}

TEST_F(ConvertCommand, UsageErrorsExitTwo) {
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
  const Result help = Kwc2hx({"convert", "--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_THAT(help.out, HasSubstr("Example: kwc2hx convert "));
}

TEST_F(ConvertCommand, OutputDirectoryAndNamesGoIntoLineOneAsGiven) {
  struct Case {
    std::vector<std::string> options;
    std::string projectFile;
    std::string lineOne;
  };
  const std::string abs = dir_.string();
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
      {{"--output-dir", abs + "/e/../f", "--project", "x.hxa", "--aircraft", "Cub, \"yellow\""},
       abs + "/e/../f/x.hxa.hxa",
       "\"" + abs + "/e/../f/x.hxa.hxa\",\"Cub, \"yellow\"\", \"99.0\""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"convert", kSample};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back("--quiet");
    const Result result = Kwc2hx(args);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_THAT(result.out, IsEmpty());
    const std::string project = test::ReadWholeFile(c.projectFile);
    EXPECT_EQ(project.substr(0, project.find("\r\n")), c.lineOne);
  }
}

TEST_F(ConvertCommand, WarningsGoToStderrAndTheConversionSucceeds) {
  DesignDocument document;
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
  for (bool quiet : {false, true}) {
    std::vector<std::string> args = {"convert", input, "--output-dir", "out", "--project", "p"};
    if (quiet) args.push_back("--quiet");
    const Result result = Kwc2hx(args);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err,
              "kwc2hx: warning: the design has 32 parts and a Hangarix project holds 30: the last 2 parts "
              "were left "
              "out\n"
              "kwc2hx: warning: part 5 \"Wheel\", polygon 0: vertex index 3 beyond the part's 3 points; that "
              "vertex "
              "was left out\n");
    EXPECT_EQ(result.out.empty(), quiet);
  }
  EXPECT_TRUE(fs::exists(dir_ / "out/Wheel_30.hxc"));
  EXPECT_FALSE(fs::exists(dir_ / "out/Wheel_31.hxc"));
}

TEST_F(ConvertCommand, WriteFailuresExitOneNamingTheFile) {
  fs::create_directories(dir_ / "taken/p.hxa");
  fs::create_directories(dir_ / "full");
  fs::create_symlink("/dev/full", dir_ / "full/p.hxa");
  fs::create_directories(dir_ / "polygon/Fin_3.hxp");
  struct Case {
    std::string dir;
    std::string message;
  };
  const std::string inItsPlace =
      ": a directory or something else that is not a file is in its place; nothing in ";
  const Case cases[] = {
      {"taken", "cannot write " + Path("taken/p.hxa") + inItsPlace + Path("taken") + "/ was changed"},
      {"full", "cannot write " + Path("full/p.hxa") + inItsPlace + Path("full") + "/ was changed"},
      {"polygon",
       "cannot write " + Path("polygon/Fin_3.hxp") + inItsPlace + Path("polygon") + "/ was changed"},
  };
  for (const Case& c : cases) {
    const Result result = Kwc2hx({"convert", kSample, "--output-dir", c.dir, "--project", "p"});
    EXPECT_EQ(result.exitCode, 1) << c.dir;
    EXPECT_EQ(result.err, "kwc2hx: error: " + c.message + "\n") << c.dir;
    EXPECT_THAT(result.out, IsEmpty()) << c.dir;
  }
  // Nothing is written, and what stands in the way stays.
  for (const Case& c : cases) {
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / c.dir), fs::directory_iterator{}), 1) << c.dir;
  }
  EXPECT_TRUE(fs::is_directory(dir_ / "polygon/Fin_3.hxp"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "full/p.hxa"));
}

TEST_F(ConvertCommand, PreviewIsWrittenBesideTheProject) {
  const Result result = Kwc2hx({"convert", kSample, "--output-dir", "out", "--project", "p", "--preview"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_THAT(result.out, HasSubstr(", preview " + Path("out/p.svg")));
  EXPECT_THAT(test::ReadWholeFile(dir_ / "out/p.svg"), HasSubstr("<svg"));
}

}  // namespace
}  // namespace kwc2hx
