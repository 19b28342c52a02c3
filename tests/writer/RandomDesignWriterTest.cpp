#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "support/MemoryFileSystem.h"
#include "support/RandomDesign.h"
#include "writer/ProjectWriter.h"

namespace kwc2hx {
namespace {

using test::MemoryFileSystem;
using test::SplitLines;

std::string Printf(double value) {
  char text[400];
  std::snprintf(text, sizeof text, "%5.2f", value);
  return text;
}

// Hostile random designs: names of any bytes, often the same, more than 30 parts, indices anywhere.
// Whatever comes in, every part written keeps its own files, every name is a plain file name in the
// output directory, every vertex is the C library's "%5.2f" of the point, and warnings come exactly
// for the polygons that lost vertices and for parts left out.
TEST(RandomDesignWriter, EveryPartKeepsItsOwnWellFormedFiles) {
  for (std::uint64_t seed = 1; seed <= 300; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    test::RandomDesignLimits limits;
    limits.maxParts = seed % 5 == 0 ? 36 : 6;
    limits.validIndices = seed % 2 == 0;
    test::RandomDesign random(seed, limits);
    DesignDocument document = random.Document();
    for (std::size_t i = 1; i < document.parts.size(); ++i) {
      if (random.Between(0, 3) == 0) document.parts[i].name = document.parts[random.Between(0, i - 1)].name;
    }

    MemoryFileSystem sink;
    ProgressDisplay progress;
    std::vector<Message> warnings;
    WriteProject(OutputSettings{"/out/", "p", "a"}, document, sink, progress, warnings);

    const std::vector<std::string> project = SplitLines(sink.Bytes("/out/p.hxa"));
    const std::size_t n = std::min<std::size_t>(document.parts.size(), 30);
    ASSERT_EQ(project.size(), 53 + 10 * n);
    const bool partsLeftOut = document.parts.size() > 30;
    bool anyLosesVertices = false;
    bool anyNotNumber = false;
    std::size_t expectedFiles = 1;
    std::set<std::string> stems;
    for (std::size_t i = 0; i < n; ++i) {
      const DesignPart& part = document.parts[i];
      const std::string& entry = project[52 + 10 * i];
      ASSERT_GE(entry.size(), 5u);
      const std::string stem = entry.substr(1, entry.size() - 5);
      EXPECT_EQ(stem.find_first_of(std::string(":. /\\<>\"|?*\0", 12)), std::string::npos) << stem;
      for (char c : stem) EXPECT_GE(static_cast<unsigned char>(c), 0x20u) << stem;
      std::string folded = stem;
      for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      EXPECT_TRUE(stems.insert(folded).second) << "two parts share " << stem;

      expectedFiles += 1 + part.polygons.size();
      // One warning for a part whose written vertices or position hold a coordinate that is no number.
      const auto notNumber = [](const DesignPoint& p) {
        return !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z);
      };
      bool partHasNotNumber = notNumber(part.placement.position);
      bool partLosesVertices = false;
      ASSERT_TRUE(sink.Has("/out/" + stem + ".hxc")) << stem;
      for (std::size_t j = 0; j < part.polygons.size(); ++j) {
        const std::vector<std::string> lines =
            SplitLines(sink.Bytes("/out/" + stem + "_" + std::to_string(j) + ".hxp"));
        std::vector<std::string> vertices;
        for (std::uint32_t index : part.polygons[j].vertexIndices) {
          if (index >= part.points.size()) continue;
          const DesignPoint& point = part.points[index];
          partHasNotNumber = partHasNotNumber || notNumber(point);
          vertices.push_back("\"\"," + Printf(point.x) + "," + Printf(point.z) + "," + Printf(point.y));
        }
        if (vertices.size() < part.polygons[j].vertexIndices.size()) partLosesVertices = true;
        ASSERT_EQ(lines.size(), 5 + vertices.size());
        EXPECT_TRUE(lines[4].ends_with("\"," + std::to_string(vertices.size())));
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 5, lines.end()), vertices);
      }
      // One line for the parts with coordinates that are no numbers, one for the parts that lose vertices.
      if (partHasNotNumber) anyNotNumber = true;
      if (partLosesVertices) anyLosesVertices = true;
    }
    EXPECT_EQ(warnings.size(),
              (partsLeftOut ? 1u : 0u) + (anyLosesVertices ? 1u : 0u) + (anyNotNumber ? 1u : 0u));
    EXPECT_EQ(warnings, ProjectPlan(document).Warnings());
    EXPECT_EQ(sink.files.size(), expectedFiles);
    for (const auto& [path, file] : sink.files) EXPECT_EQ(file.creations, 1) << path;
    EXPECT_EQ(sink.openFiles, 0);
  }
}

}  // namespace
}  // namespace kwc2hx
