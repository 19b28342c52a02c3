#include "export/PlanMesh.h"

#include <gtest/gtest.h>

#include <cmath>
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

TEST(PlanMesh, KeepsEachPolygonsOutlineAndTrianglesOverThePartsWeldedVertices) {
  const std::vector<std::array<double, 3>> square = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  DesignPart first =
      PartFromCoordinates("First", square, {{0, 1, 2, 3}, {0, 1, 2}, {0, 1}, {0, 2, 3}}, kBlue);
  first.polygons[1].color = 0xAB0000FF;  // red: the high byte is no part of the colour
  // The same places as points of their own, and -0 for 0: still the part's four vertices.
  DesignPart second = PartFromCoordinates(
      "Second", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {-0.0, 1, 0}, {1, 1, -0.0}, {0, -0.0, 0}},
      {{0, 1, 2}, {5, 3, 4}}, kRed);
  second.polygons[1].color = kBlue;
  const DesignDocument document = MakeDocument({first, second});
  const PlanMesh mesh = BuildPlanMesh(ProjectPlan(document), {&DesignAxes, 1.0});

  ASSERT_EQ(mesh.colors.size(), 2u);
  EXPECT_EQ(mesh.colors[0].Hex(), "#0000ff");
  EXPECT_EQ(mesh.colors[1].Hex(), "#ff0000");
  ASSERT_EQ(mesh.parts.size(), 2u);
  EXPECT_EQ(mesh.parts[0].name, "First");
  for (const PlanMesh::Part& part : mesh.parts) {
    SCOPED_TRACE(part.name);
    EXPECT_EQ(part.vertices.size(), 4u);
    for (const Vec3& vertex : part.vertices) {
      for (const double value : vertex) EXPECT_FALSE(std::signbit(value));
    }
  }
  // The polygons in the design's order, the one of two vertices left out, each with its colour.
  const PlanMesh::Part& part = mesh.parts[0];
  ASSERT_EQ(part.polygons.size(), 3u);
  EXPECT_EQ(part.polygons[0].color, 0u);
  EXPECT_EQ(part.polygons[1].color, 1u);
  EXPECT_EQ(part.polygons[2].color, 0u);
  EXPECT_EQ(mesh.parts[1].polygons[0].color, 1u);
  EXPECT_EQ(mesh.parts[1].polygons[1].color, 0u);
  // The square keeps its four corners in order as its outline, cut into two triangles over them.
  const PlanMesh::Polygon& squarePolygon = part.polygons[0];
  ASSERT_EQ(squarePolygon.outlineSize, 4u);
  ASSERT_EQ(squarePolygon.triangleCount, 2u);
  for (std::size_t k = 0; k < 4; ++k) {
    const Vec3& at = part.vertices[part.Corner(squarePolygon, k)];
    EXPECT_EQ(at, (Vec3{square[k][0], square[k][1], square[k][2]})) << k;
  }
  EXPECT_EQ(squarePolygon.normal, (Vec3{0, 0, 1}));
  // The triangle after it shares the square's vertices.
  const PlanMesh::Polygon& triangle = part.polygons[1];
  for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(part.Corner(triangle, k), part.Corner(squarePolygon, k));
  // The second part's second polygon, wound the other way, faces down; its corners are the first's.
  const PlanMesh::Part& other = mesh.parts[1];
  EXPECT_EQ(other.polygons[1].normal, (Vec3{0, 0, -1}));
  EXPECT_EQ(other.Corner(other.polygons[1], 0), other.Corner(other.polygons[0], 0));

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
  EXPECT_EQ(mesh.parts[0].vertices, (std::vector<Vec3>{{0, 0, 0}, {4, 0, 0}, {0, 8, 0}}));
  EXPECT_EQ(mesh.parts[1].translation, (Vec3{}));
  EXPECT_EQ(mesh.parts[1].vertices, (std::vector<Vec3>{{2, 0, 0}, {4, 0, 0}, {2, 2, 0}}));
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
