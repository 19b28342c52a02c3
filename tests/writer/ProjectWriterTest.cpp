#include "writer/ProjectWriter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/DesignBuilder.h"
#include "support/MemoryFileSink.h"
#include "writer/WriteError.h"

namespace kwc2hx {
namespace {

using test::MakePart;
using test::NumberedParts;
using test::MemoryFileSink;
using test::Point;
using test::SplitLines;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class RecordingProgress : public ProgressDisplay {
 public:
  void Open() override { calls.push_back("open"); }
  void SetRange(int parts) override { calls.push_back("range " + std::to_string(parts)); }
  void Step() override { calls.push_back("step"); }
  void Close() override { calls.push_back("close"); }
  std::vector<std::string> calls;
};

struct Conversion {
  MemoryFileSink sink;
  RecordingProgress progress;
  std::vector<std::string> warnings;
  WriteSummary summary;
};

const OutputSettings kSettings{"C:\\out\\", "glider", "Glider Mk 2"};

void Convert(Conversion& run, const DesignDocument& document, const OutputSettings& settings = kSettings) {
  run.summary = WriteProject(settings, document, run.sink, run.progress, run.warnings);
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
  EXPECT_THAT(run.progress.calls, ElementsAre("open", "range 0", "close"));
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
  EXPECT_EQ(thirty.progress.calls.size(), 33u);
  EXPECT_EQ(thirty.progress.calls[1], "range 30");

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

TEST(ProjectWriter, EachPartEntryReachesTheSystemBeforeThePartsFiles) {
  DesignDocument document;
  document.parts.push_back(MakePart("A", {Point(1, 0, 0)}, {{0}}));
  document.parts.push_back(MakePart("B", {Point(1, 0, 0)}, {{0}}));
  Conversion run;
  Convert(run, document);
  EXPECT_THAT(run.sink.created, ElementsAre("C:\\out\\glider.hxa", "C:\\out\\A.hxc", "C:\\out\\A_0.hxp",
                                            "C:\\out\\B.hxc", "C:\\out\\B_0.hxp"));
  EXPECT_EQ(run.sink.maxOpenFiles, 3);
  EXPECT_EQ(run.sink.openFiles, 0);
}

// Every single create, write, flush or close that fails ends the writing with that file's error;
// nothing is left open and the progress display is closed.
TEST(ProjectWriter, AnyFailingFileOperationStopsTheWritingCleanly) {
  DesignDocument document;
  document.parts.push_back(MakePart("A", {Point(1, 0, 0)}, {{0}, {0}}));
  document.parts.push_back(MakePart("B", {Point(1, 0, 0)}, {{0}}));
  Conversion clean;
  Convert(clean, document);
  const int operations = clean.sink.operations;
  ASSERT_GT(operations, 10);

  for (int failAt = 1; failAt <= operations; ++failAt) {
    Conversion run;
    run.sink.failAt = failAt;
    try {
      Convert(run, document);
      ADD_FAILURE() << "operation " << failAt << " failed without an error";
    } catch (const WriteError& e) {
      EXPECT_THAT(e.what(), HasSubstr("cannot write C:\\out\\")) << failAt;
      EXPECT_THAT(e.what(), HasSubstr(": disk full")) << failAt;
    }
    EXPECT_EQ(run.sink.openFiles, 0) << failAt;
    ASSERT_FALSE(run.progress.calls.empty());
    EXPECT_EQ(run.progress.calls.back(), "close") << failAt;
    // What was written before the failure stays as it was.
    for (const auto& [path, file] : run.sink.files) {
      EXPECT_TRUE(clean.sink.Bytes(path).starts_with(file.bytes)) << failAt << " " << path;
    }
  }
}

// A failed run warns of what went wrong in the files that were written, and of nothing else: of the
// parts left out once the project file is created, of a polygon's lost vertices once its file is whole.
TEST(ProjectWriter, AFailedRunWarnsOnlyOfTheFilesWritten) {
  DesignDocument document = NumberedParts(31);
  document.parts[0].polygons.push_back(document.parts[0].polygons[0]);
  document.parts[0].polygons[0].vertexIndices = {0, 5};
  document.parts[1].polygons[0].vertexIndices = {6};
  Conversion clean;
  Convert(clean, document);
  ASSERT_EQ(clean.warnings.size(), 3u);
  EXPECT_EQ(clean.warnings, ProjectPlan(document).Warnings());

  const auto whole = [&](const Conversion& run, const std::string& path) {
    return run.sink.Has(path) && run.sink.files.at(path).flushed == clean.sink.Bytes(path);
  };
  for (int failAt = 1; failAt <= clean.sink.operations; ++failAt) {
    Conversion run;
    run.sink.failAt = failAt;
    EXPECT_THROW(Convert(run, document), WriteError) << failAt;
    const std::size_t expected = (run.sink.Has("C:\\out\\glider.hxa") ? 1 : 0) +
                                 (whole(run, "C:\\out\\P0_0.hxp") ? 1 : 0) +
                                 (whole(run, "C:\\out\\P1_0.hxp") ? 1 : 0);
    EXPECT_EQ(run.warnings,
              std::vector<std::string>(clean.warnings.begin(), clean.warnings.begin() + expected))
        << failAt;
  }
}

}  // namespace
}  // namespace kwc2hx
