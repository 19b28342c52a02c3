#include "export/PlanMesh.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <vector>

#include "support/DesignBuilder.h"
#include "writer/ProjectPlan.h"

namespace kwc2hx::test {
namespace {

Vec3 DesignAxes(const DesignPoint& point) {
  return {point.x, point.y, point.z};
}

constexpr std::uint32_t kRed = 0x000000FF;  // 0x00BBGGRR
constexpr std::uint32_t kBlue = 0x00FF0000;

TEST(PlanMesh, GroupsEachPartsTrianglesByColorInTheOrderColorsAreFirstUsed) {
  const std::vector<std::array<double, 3>> square = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  DesignPart first =
      PartFromCoordinates("First", square, {{0, 1, 2, 3}, {0, 1, 2}, {0, 1}, {0, 2, 3}}, kBlue);
  first.polygons[1].color = 0xAB0000FF;  // red: the high byte is no part of the colour
  DesignPart second = PartFromCoordinates("Second", square, {{0, 1, 2}, {0, 2, 3}}, kRed);
  second.polygons[1].color = kBlue;
  const DesignDocument document = MakeDocument({first, second});
  const PlanMesh mesh = BuildPlanMesh(ProjectPlan(document), {&DesignAxes, 1.0});

  ASSERT_EQ(mesh.colors.size(), 2u);
  EXPECT_EQ(mesh.colors[0].Hex(), "#0000ff");
  EXPECT_EQ(mesh.colors[1].Hex(), "#ff0000");
  ASSERT_EQ(mesh.parts.size(), 2u);
  EXPECT_EQ(mesh.parts[0].name, "First");
  // The second part meets red first, yet its groups follow the mesh's colour order.
  for (const PlanMesh::Part& part : mesh.parts) {
    ASSERT_EQ(part.groups.size(), 2u);
    EXPECT_EQ(part.groups[0].color, 0u);
    EXPECT_EQ(part.groups[1].color, 1u);
  }
  // The square and the triangle of the first part's blue: each polygon's vertices are its own, with its
  // normal, and the triangle's indices come after the square's.
  const PlanMesh::Group& blue = mesh.parts[0].groups[0];
  ASSERT_EQ(blue.indices.size(), 9u);
  EXPECT_EQ(blue.positions.size(), 21u);
  EXPECT_EQ(blue.normals.size(), 21u);
  for (std::size_t i = 0; i < blue.normals.size(); ++i) EXPECT_EQ(blue.normals[i], i % 3 == 2 ? 1 : 0);
  for (std::size_t i = 0; i < 6; ++i) EXPECT_LT(blue.indices[i], 4u);
  for (std::size_t i = 6; i < 9; ++i) EXPECT_GE(blue.indices[i], 4u);

  EXPECT_EQ(mesh.counts.parts, 2u);
  EXPECT_EQ(mesh.counts.polygons, 5u);
  EXPECT_EQ(mesh.counts.triangles, 6u);
  EXPECT_EQ(mesh.counts.polygonsSkipped, 1u);
  EXPECT_EQ(mesh.counts.colors, 2u);
}

TEST(PlanMesh, PlacesVerticesInTheFramesUnitsRelativeToTheirPart) {
  DesignPart placed =
      PartFromCoordinates("Placed", {{10, 20, 30}, {12, 20, 30}, {10, 24, 30}}, {{0, 1, 2}}, kRed);
  placed.placement.position.Set(10, 20, 30);
  // A position the scale takes beyond the doubles is no place: the part sits at the origin.
  DesignPart far = PartFromCoordinates("Far", {{1, 0, 0}, {2, 0, 0}, {1, 1, 0}}, {{0, 1, 2}}, kRed);
  far.placement.position.Set(std::numeric_limits<double>::max(), 0, 0);
  const DesignDocument document = MakeDocument({placed, far});
  const PlanMesh mesh = BuildPlanMesh(ProjectPlan(document), {&DesignAxes, 2.0});

  EXPECT_EQ(mesh.parts[0].translation, (Vec3{20, 40, 60}));
  EXPECT_EQ(mesh.parts[0].groups[0].positions, (std::vector<float>{0, 0, 0, 4, 0, 0, 0, 8, 0}));
  EXPECT_EQ(mesh.parts[1].translation, (Vec3{}));
  EXPECT_EQ(mesh.parts[1].groups[0].positions, (std::vector<float>{2, 0, 0, 4, 0, 0, 2, 2, 0}));
  EXPECT_EQ(mesh.counts.partsUnplaced, 1u);
}

TEST(PlanMesh, TakesOnlyAScaleAboveZero) {
  const DesignDocument document;
  const ProjectPlan plan(document);
  for (const double scale :
       {0.0, -1.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_THROW(BuildPlanMesh(plan, {&DesignAxes, scale}), std::invalid_argument) << scale;
  }
}

}  // namespace
}  // namespace kwc2hx::test
