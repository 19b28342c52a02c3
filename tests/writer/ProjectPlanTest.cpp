/*
 * Checks how a design becomes a project plan: which parts fit, which file name stems they get,
 * which polygon vertices survive and which warnings result. Each test builds a DesignDocument in
 * memory, makes a ProjectPlan from it and compares the plan's answers with literal expectations;
 * no file is written. Where neighbouring stems matter, SettleStems is given the stems already
 * taken, and RefuseStem then changes the outcome. The plan points into the document instead of
 * copying its parts, so the document has to outlive it.
 */
#include "support/EnglishTexts.h"
#include "writer/ProjectPlan.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include "support/DesignBuilder.h"

namespace kwc2hx {
namespace {

using test::EnglishTexts;
using test::MakeDocument;
using test::MakePart;
using test::NumberedParts;
using test::Point;

// Per part, per polygon: the positions in the part's points of the vertices kept, in order.
using KeptPoints = std::vector<std::vector<std::vector<std::size_t>>>;

// "P7": built by appending, which GCC 12's overlap warning does not misread.
std::string Numbered(int i) {
  std::string name = "P";
  name += std::to_string(i);
  return name;
}

// Stems expected of the first `count` generated parts, counted from zero: 3 gives P0, P1, P2. A
// design of 33 parts is compared with 30 of these, which shows that the parts kept are the first
// ones.
std::vector<std::string> NumberedStems(int count) {
  std::vector<std::string> stems;
  for (int i = 0; i < count; ++i) stems.push_back(Numbered(i));
  return stems;
}

// Stands in for the other projects in a folder. Claims are made in list order before any part has
// its turn, so a part has to move past them: with "fin" claimed, "Fin" becomes "Fin_2".
UniqueStems Taken(const std::vector<std::string>& stems) {
  UniqueStems taken;
  for (const std::string& stem : stems) taken.Claim(stem, 0);
  return taken;
}

// A stem the file system refuses for a name it takes for an earlier one moves its part on by the plan's
// own rule, and the parts after it follow; the parts before keep theirs.
TEST(ProjectPlan, ARefusedStemIsSettledAgainInPartOrder) {
  const DesignDocument document =
      MakeDocument({MakePart("Fin"), MakePart("Wing"), MakePart("Wing_2"), MakePart("Wing")});
  ProjectPlan plan(document);
  plan.SettleStems(Taken({"fin"}));
  // Reads through a reference to the plan, so each call shows the stems as they stand after the
  // latest refusal.
  const auto stems = [&plan] {
    std::vector<std::string> stems;
    for (const PlannedPart& part : plan.Parts()) stems.push_back(part.Stem());
    return stems;
  };
  // The claimed "fin" blocks "Fin" despite the different case. The last part finds "Wing" and
  // "Wing_2" both held by earlier parts and gets "Wing_3".
  EXPECT_EQ(stems(), (std::vector<std::string>{"Fin_2", "Wing", "Wing_2", "Wing_3"}));
  // The argument is a position from zero, so this is the second part. It moves to "Wing_2", which
  // pushes the part of that name on to "Wing_2_2". The refused "Wing" stays unavailable: the last
  // part does not fall back to it and keeps "Wing_3".
  plan.RefuseStem(1);
  EXPECT_EQ(stems(), (std::vector<std::string>{"Fin_2", "Wing_2", "Wing_2_2", "Wing_3"}));
  // Refusing the last part's stem changes nothing before it; "Wing_3" gives way to "Wing_4".
  plan.RefuseStem(3);
  EXPECT_EQ(stems(), (std::vector<std::string>{"Fin_2", "Wing_2", "Wing_2_2", "Wing_4"}));
}

TEST(ProjectPlan, SaysWhichPartsStemsAndVerticesTheProjectHolds) {
  struct Case {
    const char* what;
    DesignDocument document;
    std::vector<std::string> taken;  // stems claimed before the parts'
    // One stem per part the plan holds, so the length of this list also serves below as the
    // expected number of parts.
    std::vector<std::string> stems;
    std::size_t polygons;
    std::vector<std::string> warnings;
    KeptPoints kept;  // not checked when empty
  };
  // Stems are compared without regard to case but keep the case of their own name: after "Wing_L"
  // and "Wing_L_2", the part "WING_L" cannot be "WING_L_2" and becomes "WING_L_3".
  const Case cases[] = {
      {"no parts", {}, {}, {}, 0, {}, {}},
      {"30 parts", NumberedParts(30), {}, NumberedStems(30), 30, {}, {}},
      {"31 parts",
       NumberedParts(31),
       {},
       NumberedStems(30),
       30,
       {"the design has 31 parts and a Hangarix project holds 30: the last 1 part was left out"},
       {}},
      {"33 parts",
       NumberedParts(33),
       {},
       NumberedStems(30),
       30,
       {"the design has 33 parts and a Hangarix project holds 30: the last 3 parts were left out"},
       {}},
      {"clashing stems",
       MakeDocument(
           {MakePart("Wing L"), MakePart("Wing.L"), MakePart("WING_L"), MakePart("con"), MakePart("")}),
       {},
       {"Wing_L", "Wing_L_2", "WING_L_3", "_con", ""},
       0,
       {},
       {}},
      {"stems already taken",
       MakeDocument({MakePart("Fin"), MakePart("Wing L"), MakePart("Tail")}),
       {"fin", "WING_L", "Wing_L_2"},
       {"Fin_2", "Wing_L_3", "Tail"},
       0,
       {},
       {}},
      {"three parts without names",
       MakeDocument({MakePart(""), MakePart(""), MakePart("")}),
       {},
       {"", "_2", "_3"},
       0,
       {},
       {}},
      {"a name a neighbour holds, twice: the parts keep their order",
       MakeDocument({MakePart("A"), MakePart("A")}),
       {"A"},
       {"A_2", "A_3"},
       0,
       {},
       {}},
      {"an empty stem a neighbour holds",
       MakeDocument({MakePart(""), MakePart("B")}),
       {""},
       {"_2", "B"},
       0,
       {},
       {}},
      {"indices beyond the points and empty polygons",
       MakeDocument(
           {MakePart("Wing", {Point(1, 2, 3), Point(4, 5, 6)}, {{7, 1, 0, 2, 9}, {}, {5, 6}, {0, 1, 1}})}),
       {},
       {"Wing"},
       4,
       {"part 1 \"Wing\": 2 polygons name vertices the part does not have (polygons 0 and 2); those vertices "
        "were left out of their polygons"},
       {{{1, 0}, {}, {}, {0, 1, 1}}}},
      {"a part without points",
       MakeDocument({MakePart("Fin", {}, {{0}}), MakePart("Rudder", {Point(1, 1, 1)}, {{0, 0xFFFFFFFF}})}),
       {},
       {"Fin", "Rudder"},
       2,
       {"vertices left out of 2 polygons that name points their part does not have: part 1 \"Fin\" (1), part "
        "2 \"Rudder\" (1); the polygons were written with the rest of their vertices"},
       {{{}}, {{0}}}},
      {"parts left out come first, and their vertices are not looked at",
       [] {
         DesignDocument document = NumberedParts(31);
         // Index 3 lies beyond the part's single point while 0 is valid. With just one polygon
         // affected, the warning can give the index and the point count.
         document.parts[1].polygons[0].vertexIndices = {3, 0};
         // The 31st part is beyond the limit, so its bad index must not produce a warning of its
         // own.
         document.parts[30].polygons[0].vertexIndices = {3};
         return document;
       }(),
       {},
       NumberedStems(30),
       30,
       {"the design has 31 parts and a Hangarix project holds 30: the last 1 part was left out",
        "part 2 \"P1\": polygon 0 names a vertex the part does not have (index 3; the part has 1 point); "
        "that "
        "vertex was left out of the polygon"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProjectPlan plan(c.document);
    plan.SettleStems(Taken(c.taken));
    std::vector<std::string> stems;
    for (const PlannedPart& part : plan.Parts()) stems.push_back(part.Stem());
    EXPECT_EQ(stems, c.stems);
    EXPECT_EQ(plan.PartsInDesign(), c.document.parts.size());
    EXPECT_EQ(plan.PartsLeftOut(), c.document.parts.size() - c.stems.size());
    EXPECT_EQ(plan.PolygonCount(), c.polygons);
    // One project file, one file per part and one per polygon: 30 parts with a polygon each make
    // 61. A polygon that lost all its vertices still counts, so the part with four polygons gives
    // 1 + 1 + 4 = 6.
    EXPECT_EQ(plan.FileCount(), 1 + c.stems.size() + c.polygons);
    EXPECT_EQ(EnglishTexts(plan.Warnings()), c.warnings);

    for (std::size_t i = 0; i < plan.Parts().size(); ++i) {
      const PlannedPart& part = plan.Parts()[i];
      // Parts are numbered from 1, as the warnings name them, whereas polygons are numbered from
      // 0.
      EXPECT_EQ(part.Number(), static_cast<int>(i + 1));
      // Compares addresses, not contents: the plan must refer to the document's own part.
      EXPECT_EQ(&part.Design(), &c.document.parts[i]);
      if (c.kept.empty()) continue;
      // Stops the test on a mismatch, because the loop below uses the same index in both lists.
      ASSERT_EQ(part.PolygonCount(), c.kept[i].size());
      for (std::size_t j = 0; j < part.PolygonCount(); ++j) {
        SCOPED_TRACE("part " + std::to_string(i + 1) + ", polygon " + std::to_string(j));
        const PlannedPart::Polygon polygon = part.PolygonAt(j);
        std::vector<std::size_t> kept;
        // Which point of the part each kept vertex is: the plan hands out the part's own points.
        const auto& points = part.Design().points;
        // Order and repeats come from the polygon, not from the point list. With two points, {7,
        // 1, 0, 2, 9} keeps {1, 0}, and {0, 1, 1} keeps all three.
        for (const DesignPoint& point : polygon.vertices) {
          // Searches by address, so two points with equal coordinates cannot be mistaken for each
          // other.
          std::size_t k = 0;
          while (k < points.size() && &points[k] != &point) ++k;
          kept.push_back(k);
        }
        EXPECT_EQ(kept, c.kept[i][j]);
        EXPECT_EQ(polygon.verticesKept, kept.size());
        // For {7, 1, 0, 2, 9} this is 5 - 2 = 3 vertices left out.
        EXPECT_EQ(polygon.verticesLeftOut, polygon.design.vertexIndices.size() - kept.size());
        // A polygon with nothing kept, such as {} or {5, 6} on a part of two points, has a null
        // first vertex.
        const DesignPoint* first = kept.empty() ? nullptr : &part.Design().points[kept[0]];
        EXPECT_EQ(polygon.firstKept, first);
      }
    }
  }
}

// Coordinates that are no numbers are written as they are, and the part is named once.
TEST(ProjectPlan, CoordinatesThatAreNoNumbersGiveOneWarningPerPart) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    DesignPart part;
    std::string warning;
  };
  // Vertices are counted as often as they are written, not once per point: one bad point named by
  // {0} and {0, 0} makes 3.
  const Case cases[] = {
      {"a vertex", MakePart("Wing", {Point(0, 0, 0), Point(nan, 0, 0)}, {{0, 1}}),
       "part 1 \"Wing\": 1 vertex is not a number (nan or inf); it was written as it is"},
      {"a vertex twice, in two polygons", MakePart("Wing", {Point(0, -inf, 0)}, {{0}, {0, 0}}),
       "part 1 \"Wing\": 3 vertices are not numbers (nan or inf); they were written as they are"},
      {"the position", MakePart("Fin", {Point(0, 0, 0)}, {{0}}, Point(0, 0, inf)),
       "part 1 \"Fin\": its position is not a number (nan or inf); it was written as it is"},
      {"both", MakePart("Fin", {Point(nan, 0, 0)}, {{0}}, Point(nan, 0, 0)),
       "part 1 \"Fin\": 1 vertex and its position are not numbers (nan or inf); they were written as they "
       "are"},
      // A point no polygon names is not written, nor is an index beyond the points.
      {"a point not written", MakePart("Tail", {Point(0, 0, 0), Point(nan, nan, nan)}, {{0, 7}}), ""},
  };
  for (const Case& c : cases) {
    const DesignDocument document = MakeDocument({c.part});
    const ProjectPlan plan(document);
    EXPECT_EQ(EnglishText(plan.Parts()[0].NotANumberWarning()), c.warning) << c.name;
    const std::vector<std::string> warnings = EnglishTexts(plan.Warnings());
    // The last warning is compared instead of testing for an empty list, because "Tail" has
    // another warning: its index 7 is beyond the points. There both sides are false.
    EXPECT_EQ(!warnings.empty() && warnings.back() == c.warning, !c.warning.empty()) << c.name;
  }
}

// However many polygons and parts lose vertices, the warnings fit on a screen: a part alone names its
// first polygons; several parts are one line, the first five named with their counts.
TEST(ProjectPlan, WarningsFitOnAScreen) {
  const auto losing = [](const char* name, int polygons) {
    // Every polygon is a copy of {0, 5} on a part with one point, so each keeps one vertex and
    // loses one.
    std::vector<std::vector<std::uint32_t>> faces(static_cast<std::size_t>(polygons), {0, 5});
    return MakePart(name, {Point(0, 0, 0)}, faces);
  };
  // Twelve polygons are cut to the first three "and 9 more", while four are listed in full; the
  // pair covers both forms.
  const DesignPart twelve = losing("Wing", 12);
  const DesignPart four = losing("Wing", 4);
  EXPECT_EQ(EnglishText(PlannedPart(twelve, 3, "Wing").VerticesLeftOutWarning()),
            "part 3 \"Wing\": 12 polygons name vertices the part does not have (polygons 0, 1, 2 and 9 "
            "more); those "
            "vertices were left out of their polygons");
  EXPECT_EQ(
      EnglishText(PlannedPart(four, 3, "Wing").VerticesLeftOutWarning()),
      "part 3 \"Wing\": 4 polygons name vertices the part does not have (polygons 0, 1, 2 and 3); those "
      "vertices were left out of their polygons");

  struct Case {
    int parts;
    std::size_t lines;
    const char* last;
  };
  // Six parts are still all named, whereas 30 give the first five and "25 more parts". The shared
  // name "P" does not merge entries, since each carries its part number.
  const Case cases[] = {
      {2, 2,
       "vertices left out of 2 polygons that name points their part does not have: part 1 \"P\" (1), part 2 "
       "\"P\" (1); the polygons were written with the rest of their vertices"},
      {6, 2,
       "vertices left out of 6 polygons that name points their part does not have: part 1 \"P\" (1), part 2 "
       "\"P\" (1), part 3 \"P\" (1), part 4 \"P\" (1), part 5 \"P\" (1), part 6 \"P\" (1); the polygons were "
       "written with the rest of their vertices"},
      {30, 2,
       "vertices left out of 30 polygons that name points their part does not have: part 1 \"P\" (1), part 2 "
       "\"P\" (1), part 3 \"P\" (1), part 4 \"P\" (1), part 5 \"P\" (1) and 25 more parts; the polygons were "
       "written with the rest of their vertices"},
  };
  for (const Case& c : cases) {
    std::vector<DesignPart> parts(static_cast<std::size_t>(c.parts), losing("P", 1));
    // Point 0 survives in the part's polygon {0, 5}, so the bad coordinate is really written and
    // counts. The next line spoils a position instead, and both kinds must share one warning.
    parts[0].points[0].x = std::numeric_limits<double>::quiet_NaN();
    parts[1].placement.position.z = std::numeric_limits<double>::infinity();
    const DesignDocument document = MakeDocument(parts);
    const std::vector<std::string> warnings = EnglishTexts(ProjectPlan(document).Warnings());
    // Two lines however many parts are affected: bad coordinates first, lost vertices last. The
    // test stops here on a mismatch because the checks below read the first and last entries.
    ASSERT_EQ(warnings.size(), c.lines) << c.parts;
    EXPECT_EQ(warnings[0],
              "coordinates that are not numbers (nan or inf) in part 1 \"P\" and part 2 \"P\"; they were "
              "written as "
              "they are");
    EXPECT_EQ(warnings.back(), c.last) << c.parts;
  }
}

}  // namespace
}  // namespace kwc2hx
