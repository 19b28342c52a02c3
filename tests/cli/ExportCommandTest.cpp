#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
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

// kwc2hx export and convert --glb, run as the program itself in a fresh directory of its own.
class ExportCommand : public test::ProgramTest {
 protected:
  ExportCommand() : ProgramTest("export") {}
};

TEST_F(ExportCommand, WritesTheModelIntoAFolderItCreates) {
  const test::ProgramResult result = Kwc2hx({"export", kSample, "-o", "models/new/trainer.glb"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  // The note goes to stderr: standard output is for what is asked for.
  EXPECT_THAT(result.err, StartsWith("wrote models/new/trainer.glb: 9 parts, 294 polygons as "));
  EXPECT_THAT(result.err, HasSubstr(" triangles, 9 colours\n"));
  EXPECT_THAT(result.out, IsEmpty());
  EXPECT_THAT(test::ReadWholeFile(dir_ / "models/new/trainer.glb"), StartsWith("glTF"));

  // convert --glb writes the same model beside the project.
  const test::ProgramResult convert =
      Kwc2hx({"convert", kSample, "--output-dir", "out", "--project", "p", "--glb"});
  ASSERT_EQ(convert.exitCode, 0) << convert.err;
  EXPECT_THAT(convert.out, HasSubstr(", model " + (dir_ / "out/p.glb").string() + "\n"));
  EXPECT_EQ(test::ReadWholeFile(dir_ / "out/p.glb"), test::ReadWholeFile(dir_ / "models/new/trainer.glb"));
}

// kwc2hx preview run as the program: the picture goes to standard output with "-o -", the same bytes
// as into a file in a folder it creates.
using PreviewProgram = ExportCommand;
TEST_F(PreviewProgram, ThePictureGoesToStandardOutputWithADash) {
  const test::ProgramResult file = Kwc2hx({"preview", kSample, "-o", "pictures/new/p.svg"});
  ASSERT_EQ(file.exitCode, 0) << file.err;
  const test::ProgramResult out = Kwc2hx({"preview", kSample, "-o", "-"});
  ASSERT_EQ(out.exitCode, 0) << out.err;
  EXPECT_THAT(out.out, StartsWith("<?xml"));
  EXPECT_EQ(out.out, test::ReadWholeFile(dir_ / "pictures/new/p.svg"));
}

TEST_F(ExportCommand, TakesAScale) {
  ASSERT_EQ(Kwc2hx({"export", kSample, "-o", "m.glb"}).exitCode, 0);
  ASSERT_EQ(Kwc2hx({"export", kSample, "-o", "mm.glb", "--scale", "0.001"}).exitCode, 0);
  const std::string metres = test::ReadWholeFile(dir_ / "m.glb");
  const std::string millimetres = test::ReadWholeFile(dir_ / "mm.glb");
  EXPECT_NE(metres, millimetres);  // what the scale does is checked in process, by reading the model back
  // A number is taken in each of the forms people write it.
  for (const char* scale : {"+0.001", "1e-3", ".001", "0.0010"}) {
    SCOPED_TRACE(scale);
    ASSERT_EQ(Kwc2hx({"export", kSample, "-o", "again.glb", "--scale", scale}).exitCode, 0);
    EXPECT_EQ(test::ReadWholeFile(dir_ / "again.glb"), millimetres);
  }
}

TEST_F(ExportCommand, WrongCommandLinesAndFailures) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string err;
  };
  fs::create_directories(dir_ / "a-folder.glb");
  const Case cases[] = {
      {{"export", kSample, "-o", "m.glb", "--scale", "0"}, 2, "--scale: \"0\" is not a number above 0"},
      {{"export", kSample, "-o", "m.glb", "--scale", "-1"}, 2, "--scale: \"-1\" is not a number above 0"},
      {{"export", kSample, "-o", "m.glb", "--scale", "inf"}, 2, "--scale: \"inf\" is not a number above 0"},
      {{"export", kSample, "-o", "m.glb", "--scale", "nan"}, 2, "--scale: \"nan\" is not a number above 0"},
      {{"export", kSample, "-o", "m.glb", "--scale", "metres"}, 2, "--scale: \"metres\" is not a number"},
      {{"export", kSample, "-o", "m.glb", "--scale", "1m"}, 2, "--scale: \"1m\" is not a number"},
      {{"export", kSample, "-o", "m.glb", "--scale", "0x1p-3"}, 2, "--scale: \"0x1p-3\" is not a number"},
      {{"export", kSample}, 2, "--output is required"},
      {{"export", "missing.kwc", "-o", "m.glb"}, 1, "kwc2hx: error: "},
      {{"export", kSample, "-o", "a-folder.glb"}, 1, "kwc2hx: error: cannot write"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    const test::ProgramResult result = Kwc2hx(c.args);
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_THAT(result.err, HasSubstr(c.err));
    EXPECT_THAT(result.out, IsEmpty());
  }
  EXPECT_FALSE(fs::exists(dir_ / "m.glb"));
}

TEST_F(ExportCommand, WritesEachFormatByTheExtensionOrByFormatTheSameBytesEachTime) {
  const struct {
    std::vector<std::string> options;
    const char* file;    // what is written, in the test's directory
    const char* begins;  // its first bytes
  } kCases[] = {
      {{"-o", "m.3mf"}, "m.3mf", "PK\x03\x04"},
      {{"-o", "M.STL"}, "M.STL", "Binary STL"},
      {{"-o", "m.obj"}, "m.obj", "# Written by kwc2hx"},
      {{"-o", "m.model", "--format", "3mf"}, "m.model", "PK\x03\x04"},
      {{"-o", "m.glb", "--format", "stl"}, "m.glb", "Binary STL"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.file);
    std::vector<std::string> args = {"export", kSample};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const test::ProgramResult first = Kwc2hx(args);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::string bytes = test::ReadWholeFile(dir_ / c.file);
    EXPECT_THAT(bytes, StartsWith(c.begins));
    ASSERT_EQ(Kwc2hx(args).exitCode, 0);
    EXPECT_EQ(test::ReadWholeFile(dir_ / c.file), bytes);
  }
  // The OBJ's materials beside it, under the name it gives them.
  EXPECT_THAT(test::ReadWholeFile(dir_ / "m.obj"), HasSubstr("\nmtllib m.mtl\n"));
  EXPECT_THAT(test::ReadWholeFile(dir_ / "m.mtl"), StartsWith("# Written by kwc2hx\nnewmtl "));
  // Standard output gets the same bytes as the file; the OBJ, no materials, which it says.
  const test::ProgramResult stl = Kwc2hx({"export", kSample, "-o", "-", "--format", "stl"});
  EXPECT_EQ(stl.out, test::ReadWholeFile(dir_ / "M.STL"));
  const test::ProgramResult obj = Kwc2hx({"export", kSample, "-o", "-", "--format", "obj"});
  EXPECT_EQ(obj.exitCode, 0);
  EXPECT_THAT(obj.out, Not(HasSubstr("mtllib")));
  EXPECT_THAT(obj.err, HasSubstr("kwc2hx: the materials (.mtl) are not written to standard output"));

  const test::ProgramResult bogus = Kwc2hx({"export", kSample, "-o", "m.x", "--format", "gltf"});
  EXPECT_EQ(bogus.exitCode, 2);
  EXPECT_EQ(bogus.err, "kwc2hx: error: --format: \"gltf\" is not a model format (glb, 3mf, stl or obj)\n");
}

TEST_F(ExportCommand, TellsWhichPartsASlicerCannotFillInOneLine) {
  // A closed tetrahedron, one with a face missing, a quad with a fin on one of its edges, and, for the
  // longer designs, further open tetrahedra.
  const std::vector<std::array<double, 3>> tetrahedron = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  const auto design = [&](int moreOpen) {
    std::vector<DesignPart> parts = {
        test::PartFromCoordinates("Closed", tetrahedron, {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}}),
        test::PartFromCoordinates("Open", tetrahedron, {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}}),
        test::PartFromCoordinates("Fin", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, -1}},
                                  {{0, 1, 2, 3}, {0, 1, 4}, {0, 1, 5}}),
    };
    for (int k = 0; k < moreOpen; ++k) {
      std::string name = "O";  // appended, not added: GCC 12 warns falsely of an overlap in operator+
      name += std::to_string(k);
      parts.push_back(test::PartFromCoordinates(name, tetrahedron, {{0, 2, 1}}));
    }
    test::ExchangeEncoder encoder;
    encoder.File(SceneSettings{}, test::MakeDocument(parts));
    const auto& bytes = encoder.Bytes();
    std::ofstream(dir_ / "design.kwc", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  };
  struct Case {
    int moreOpen;
    const char* said;
  };
  const Case cases[] = {
      {0,
       "kwc2hx: 2 parts are not closed, which a slicer does not fill: part 2 \"Open\" (3 edges with one face "
       "only) and part 3 \"Fin\" (7 edges with one face only, 1 edge of more than two faces)\n"},
      // Six are named whole: a seventh would be no shorter as "1 more".
      {4,
       "kwc2hx: 6 parts are not closed, which a slicer does not fill: part 2 \"Open\" (3 edges with one face "
       "only), part 3 \"Fin\" (7 edges with one face only, 1 edge of more than two faces), part 4 \"O0\" (3 "
       "edges with one face only), part 5 \"O1\" (3 edges with one face only), part 6 \"O2\" (3 edges with "
       "one "
       "face only) and part 7 \"O3\" (3 edges with one face only)\n"},
      {5,
       "kwc2hx: 7 parts are not closed, which a slicer does not fill: part 2 \"Open\" (3 edges with one face "
       "only), part 3 \"Fin\" (7 edges with one face only, 1 edge of more than two faces), part 4 \"O0\" (3 "
       "edges with one face only), part 5 \"O1\" (3 edges with one face only), part 6 \"O2\" (3 edges with "
       "one "
       "face only) and 2 more\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moreOpen);
    design(c.moreOpen);
    const test::ProgramResult run = Kwc2hx({"export", "design.kwc", "-o", "m.3mf"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.err, HasSubstr(c.said));
    EXPECT_THAT(run.err, Not(HasSubstr("\"Closed\"")));
  }
  // One part is said in a sentence of its own.
  const std::vector<std::array<double, 3>> square = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  test::ExchangeEncoder encoder;
  encoder.File(SceneSettings{},
               test::MakeDocument({test::PartFromCoordinates("Quad", square, {{0, 1, 2, 3}})}));
  const auto& bytes = encoder.Bytes();
  std::ofstream(dir_ / "quad.kwc", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  EXPECT_THAT(
      Kwc2hx({"export", "quad.kwc", "-o", "q.stl"}).err,
      HasSubstr("kwc2hx: part 1 \"Quad\" is not closed: 4 edges with one face only, which a slicer does "
                "not fill\n"));
  // The GLB is for viewing: no such report.
  EXPECT_THAT(Kwc2hx({"export", "design.kwc", "-o", "m.glb"}).err, Not(HasSubstr("not closed")));
}

}  // namespace
}  // namespace kwc2hx
