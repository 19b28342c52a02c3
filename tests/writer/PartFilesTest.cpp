/*
 * Checks the text files written for one part, without touching the disk. Each test builds a small
 * part, wraps it with a part number and a file stem, and lets the writer fill an in-memory file
 * system whose files are then compared line by line. The stems carry no directory, so the files
 * are looked up by bare name. The last two tests also check the warning text, which is asked of
 * the planned part and not of the writer.
 */
#include "support/EnglishTexts.h"
#include "writer/PartFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/DesignBuilder.h"
#include "support/MemoryFileSystem.h"

namespace kwc2hx {
namespace {

using test::MakePart;
using test::MemoryFileSystem;
using test::Point;
using test::SplitLines;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Shared by the tests only because the writer needs a display; no test looks at it afterwards.
ProgressDisplay noProgress;

TEST(PartFiles, ThreePolygonPartFileListsItsPolygonStemsInOrder) {
  const DesignPart part = MakePart("Fin", {Point(1, 2, 3)}, {{0}, {0}, {0}});
  MemoryFileSystem sink;
  EXPECT_EQ(WritePartFiles(PlannedPart(part, 1, "Fin"), sink, noProgress), 3);

  const std::vector<std::string> lines = SplitLines(sink.Bytes("Fin.hxc"));
  // Two head lines and nine lines per polygon: 2 + 9 * 3 = 29.
  ASSERT_EQ(lines.size(), 29u);
  EXPECT_EQ(lines[0], "\"\",\"Fin\",\"\"");
  EXPECT_EQ(lines[1], "\"\",3");
  for (int j = 0; j < 3; ++j) {
    EXPECT_EQ(lines[2 + 9 * j], "\"\",\"Fin_" + std::to_string(j) + "\",\"\"");
    for (int k = 1; k <= 8; ++k) EXPECT_EQ(lines[2 + 9 * j + k], "\"\",0");
  }
  EXPECT_THAT(sink.created, ElementsAre("Fin.hxc", "Fin_0.hxp", "Fin_1.hxp", "Fin_2.hxp"));
  EXPECT_EQ(sink.openFiles, 0);
  // The part file and one polygon file at most are open together, however many polygons there are.
  EXPECT_EQ(sink.maxOpenFiles, 2);
}

TEST(PartFiles, PolygonFileWritesTheFirstVertexThenEveryVertexAsXZY) {
  // A four-sided polygon that names point 1 twice.
  const DesignPart part =
      MakePart("P", {Point(9, 9, 9), Point(1, 2, 3), Point(-1.5, 0.125, 1000)}, {{1, 2, 1, 0}});
  MemoryFileSystem sink;
  WritePartFiles(PlannedPart(part, 1, "P"), sink, noProgress);
  EXPECT_THAT(SplitLines(sink.Bytes("P_0.hxp")),
              ElementsAre("\"\",\"P_0\"", "\" 40\",0", "\" 3\",0", "\" 1.00\",\"F\"", "\" 2.00\",4",
                          "\"\", 1.00, 3.00, 2.00", "\"\",-1.50,1000.00, 0.12", "\"\", 1.00, 3.00, 2.00",
                          "\"\", 9.00, 9.00, 9.00"));
}

TEST(PartFiles, PartWithoutPolygonsHasATwoLinePartFileOnly) {
  MemoryFileSystem sink;
  const DesignPart part = MakePart("Empty", {Point(1, 1, 1)});
  // The return value counts polygons, not files: 0 here although one file is written.
  EXPECT_EQ(WritePartFiles(PlannedPart(part, 1, "Empty"), sink, noProgress), 0);
  EXPECT_THAT(SplitLines(sink.Bytes("Empty.hxc")), ElementsAre("\"\",\"Empty\",\"\"", "\"\",0"));
  EXPECT_EQ(sink.files.size(), 1u);
}

TEST(PartFiles, EmptyStemNamesFilesByExtensionAndNumberOnly) {
  MemoryFileSystem sink;
  const DesignPart part = MakePart("", {Point(1, 1, 1)}, {{0}, {0}});
  WritePartFiles(PlannedPart(part, 1, ""), sink, noProgress);
  EXPECT_THAT(sink.created, ElementsAre(".hxc", "_0.hxp", "_1.hxp"));
}

TEST(PartFiles, IndicesBeyondThePointsAreLeftOutWithOneWarningPerPart) {
  // Only indices 0 and 1 are valid. Polygon 0 keeps 1 and 0 in their listed order, so its first
  // vertex is point 1, (4, 5, 6), and its count is 2, not 5.
  const DesignPart part =
      MakePart("Wing", {Point(1, 2, 3), Point(4, 5, 6)}, {{7, 1, 0, 2, 9}, {}, {5, 6}, {0, 1}});
  MemoryFileSystem sink;
  WritePartFiles(PlannedPart(part, 3, "Wing"), sink, noProgress);

  // The first vertex written gives lines 4 and 5; line 5 counts the vertices written.
  EXPECT_THAT(SplitLines(sink.Bytes("Wing_0.hxp")),
              ElementsAre("\"\",\"Wing_0\"", "\" 40\",0", "\" 3\",0", "\" 4.00\",\"F\"", "\" 5.00\",2",
                          "\"\", 4.00, 6.00, 5.00", "\"\", 1.00, 3.00, 2.00"));
  // No vertex at all, listed or valid: zeros and a count of 0.
  const std::vector<std::string> noVertex = {"\" 0.00\",\"F\"", "\" 0.00\",0"};
  // An empty index list and a list with no valid index must give the same five-line file, with no
  // vertex lines.
  for (const char* path : {"Wing_1.hxp", "Wing_2.hxp"}) {
    const std::vector<std::string> lines = SplitLines(sink.Bytes(path));
    ASSERT_EQ(lines.size(), 5u) << path;
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 3, lines.end()), noVertex) << path;
  }
  // Polygon 1 has no index at all, which is no fault; polygon 3 is whole. One line for the part.
  EXPECT_EQ(EnglishText(PlannedPart(part, 3, "Wing").VerticesLeftOutWarning()),
            "part 3 \"Wing\": 2 polygons name vertices the part does not have (polygons 0 and 2); those "
            "vertices were left out of their polygons");
}

TEST(PartFiles, WarningShowsControlCharactersOfTheNameAsQuestionMarks) {
  // A NUL would cut the message short where it is printed; a line feed would split it.
  const DesignPart part = MakePart(std::string("ab\0c\nd\xE9", 7), {Point(1, 2, 3)}, {{4}});
  // The message quotes the part's own name, not the stem, and turns the Windows-1252 byte E9 into
  // UTF-8. With a single bad index it names that index and the number of points.
  EXPECT_EQ(
      EnglishText(PlannedPart(part, 1, "ab_c_d").VerticesLeftOutWarning()),
      "part 1 \"ab?c?d\xC3\xA9\": polygon 0 names a vertex the part does not have (index 4; the part has "
      "1 point); that vertex was left out of the polygon");
}

}  // namespace
}  // namespace kwc2hx
