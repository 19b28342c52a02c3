/*
 * Splits binary STL bytes into facets and checks them against geometry known beforehand. A design
 * becomes a ProjectPlan, ExportStl turns the plan into bytes, and Facets cuts these into records
 * for the tests to measure. One test takes the box, the first of PrintDesigns, the other a
 * document without parts. Facets reads the count at a fixed offset, so both tests look at the size
 * first.
 */
#include "export/StlWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "PrintDesigns.h"
#include "writer/ProjectPlan.h"

namespace kwc2hx::test {
namespace {

struct Facet {
  float normal[3];
  float corners[3][3];
  std::uint16_t attribute;
};

std::vector<Facet> Facets(const std::string& bytes) {
  std::uint32_t count = 0;
  // Needs at least 84 bytes: a header of 80, then the facet count in four.
  std::memcpy(&count, bytes.data() + 80, 4);
  EXPECT_EQ(bytes.size(), 84 + 50 * std::size_t{count});
  std::vector<Facet> facets(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    const char* at = bytes.data() + 84 + 50 * std::size_t{i};
    // Copied field by field: a record takes 50 bytes (12 + 36 + 2), while Facet is padded to 52 to
    // align its floats.
    std::memcpy(facets[i].normal, at, 12);
    std::memcpy(facets[i].corners, at + 12, 36);
    std::memcpy(&facets[i].attribute, at + 48, 2);
  }
  return facets;
}

TEST(StlWriter, TheBoxIsTwelveFacetsInMillimetresEachWithTheNormalOfItsWindingOutwards) {
  // The box of 10 units at (100, 200, 0), a unit a millimetre: turned as the GLB is, x and y change sign.
  const std::vector<PrintDesign> designs = PrintDesigns();
  const PrintDesign& box = designs.front();
  const ExportedModel model = ExportStl(ProjectPlan(box.document), 0.001, "");
  ASSERT_GE(model.bytes.size(), 84u);
  EXPECT_NE(model.bytes.substr(0, 5), "solid");  // which readers take for the text form
  const std::vector<Facet> facets = Facets(model.bytes);
  ASSERT_EQ(facets.size(), 12u);
  for (const Facet& facet : facets) {
    EXPECT_EQ(facet.attribute, 0);
    double centre[3] = {};
    for (const auto& corner : facet.corners) {
      EXPECT_GE(corner[0], -110);
      EXPECT_LE(corner[0], -100);
      EXPECT_GE(corner[1], -210);
      EXPECT_LE(corner[1], -200);
      EXPECT_GE(corner[2], 0);
      EXPECT_LE(corner[2], 10);
      for (int k = 0; k < 3; ++k) centre[k] += corner[k] / 3;
    }
    // The normal of the corners' turn, unit, pointing away from the box's middle.
    const float* a = facet.corners[0];
    const float* b = facet.corners[1];
    const float* c = facet.corners[2];
    const double cross[3] = {(b[1] - a[1]) * (c[2] - a[2]) - (b[2] - a[2]) * (c[1] - a[1]),
                             (b[2] - a[2]) * (c[0] - a[0]) - (b[0] - a[0]) * (c[2] - a[2]),
                             (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])};
    // Never zero for this box: half of a 10 by 10 face gives a cross product 100 long.
    const double length = std::sqrt(cross[0] * cross[0] + cross[1] * cross[1] + cross[2] * cross[2]);
    const double middle[3] = {-105, -205, 5};
    double outwards = 0;
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(facet.normal[k], cross[k] / length, 1e-6);
      outwards += facet.normal[k] * (centre[k] - middle[k]);
    }
    // A facet's centre lies 5 from the middle along its normal, so the sum is about 5, or -5 for a
    // facet facing inwards.
    EXPECT_GT(outwards, 0);
  }
}

TEST(StlWriter, AnEmptyDesignIsAHeaderAndNoFacet) {
  const DesignDocument empty;
  const std::string bytes = ExportStl(ProjectPlan(empty), 0.001, "").bytes;
  EXPECT_EQ(bytes.size(), 84u);
  EXPECT_TRUE(Facets(bytes).empty());
}

}  // namespace
}  // namespace kwc2hx::test
