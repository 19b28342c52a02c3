#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "support/EnglishTexts.h"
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

// What no stem may hold: what Windows refuses in a file name (< > : " / \ | ? * and the control
// characters, NUL among them), and the blank and the dot, which the project's stems never keep, so
// that a part file's name has its one extension.
bool StemMayHold(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 0x20 && std::string_view("<>:\"/\\|?* .").find(c) == std::string_view::npos;
}

// "part 3 \"...\"": how the warnings begin to name the part numbered `number` (from 1).
std::string PartNamed(std::size_t number) {
  return "part " + std::to_string(number) + " \"";
}

// Hostile random designs: names of any bytes, often the same, more than 30 parts, indices anywhere.
// Whatever comes in, every part written keeps its own files, every name is a plain file name in the
// output directory, every vertex is the C library's "%5.2f" of the point, and warnings come exactly
// for the polygons that lost vertices, for coordinates that are no numbers and for parts left out,
// each naming the parts the test finds them in.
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
    std::vector<std::size_t> losingParts;  // numbered from 1
    std::size_t polygonsLosing = 0;
    std::vector<std::size_t> notNumberParts;
    std::size_t expectedFiles = 1;
    std::set<std::string> stems;
    for (std::size_t i = 0; i < n; ++i) {
      const DesignPart& part = document.parts[i];
      const std::string& entry = project[52 + 10 * i];
      ASSERT_GE(entry.size(), 5u);
      const std::string stem = entry.substr(1, entry.size() - 5);
      for (char c : stem) EXPECT_TRUE(StemMayHold(c)) << stem;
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
        if (vertices.size() < part.polygons[j].vertexIndices.size()) {
          partLosesVertices = true;
          ++polygonsLosing;
        }
        ASSERT_EQ(lines.size(), 5 + vertices.size());
        EXPECT_TRUE(lines[4].ends_with("\"," + std::to_string(vertices.size())));
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 5, lines.end()), vertices);
      }
      // One line for the parts with coordinates that are no numbers, one for the parts that lose vertices.
      if (partHasNotNumber) notNumberParts.push_back(i + 1);
      if (partLosesVertices) losingParts.push_back(i + 1);
    }
    // The warnings in their order: the parts left out, the coordinates, the vertices; one part is named
    // alone, several are counted and the first named.
    std::vector<std::string> expected;
    if (partsLeftOut) {
      expected.push_back("the design has " + std::to_string(document.parts.size()) +
                         " parts and a Hangarix project holds 30");
    }
    if (notNumberParts.size() == 1) expected.push_back(PartNamed(notNumberParts[0]));
    if (notNumberParts.size() > 1) {
      expected.push_back("coordinates that are not numbers (nan or inf) in " + PartNamed(notNumberParts[0]));
    }
    if (losingParts.size() == 1) expected.push_back(PartNamed(losingParts[0]));
    if (losingParts.size() > 1) {
      expected.push_back("vertices left out of " + std::to_string(polygonsLosing) +
                         " polygons that name points their part does not have: " + PartNamed(losingParts[0]));
    }
    const std::vector<std::string> said = test::EnglishTexts(warnings);
    ASSERT_EQ(said.size(), expected.size());
    for (std::size_t k = 0; k < said.size(); ++k) EXPECT_TRUE(said[k].starts_with(expected[k])) << said[k];
    EXPECT_EQ(sink.files.size(), expectedFiles);
    for (const auto& [path, file] : sink.files) EXPECT_EQ(file.creations, 1) << path;
    EXPECT_EQ(sink.openFiles, 0);
  }
}

}  // namespace
}  // namespace kwc2hx
