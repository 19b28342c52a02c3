#include "export/PlanMesh.h"

#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>
#include <unordered_map>

#include "design/FinitePoint.h"
#include "exchange/Windows1252.h"
#include "export/PolygonTriangulator.h"

namespace kwc2hx {
namespace {

// The part's position in the frame, and its translation in the frame's units; both zero when the
// translation is not finite (a position that is not, or one the scale takes beyond the doubles).
struct PartPlace {
  Vec3 origin{};
  Vec3 translation{};
  bool placed = true;
};

PartPlace PlaceOf(const PlannedPart& part, const MeshFrame& frame) {
  PartPlace place;
  place.origin = frame.turn(part.Design().placement.position);
  place.translation = {place.origin[0] * frame.scale, place.origin[1] * frame.scale,
                       place.origin[2] * frame.scale};
  if (!IsFinitePoint(place.translation[0], place.translation[1], place.translation[2])) {
    place.origin = place.translation = {};
    place.placed = false;
  }
  return place;
}

bool FitsFloat(const Vec3& point) {
  for (const double value : point) {
    if (!(std::fabs(value) <= std::numeric_limits<float>::max())) return false;
  }
  return true;
}

// The polygon's usable vertices in the frame, relative to the part's place: those the project keeps
// whose coordinates, so placed, are finite and fit a 32-bit float.
void UsablePoints(const PlannedPart::Polygon& polygon, const MeshFrame& frame, const PartPlace& place,
                  std::vector<Vec3>& points) {
  points.clear();
  for (const DesignPoint& vertex : polygon.vertices) {
    const Vec3 at = frame.turn(vertex);
    const Vec3 local{(at[0] - place.origin[0]) * frame.scale, (at[1] - place.origin[1]) * frame.scale,
                     (at[2] - place.origin[2]) * frame.scale};
    if (FitsFloat(local)) points.push_back(local);  // NaN and infinities fail this too
  }
}

// The mesh's colours, each numbered once in the order the polygons first use it.
class ColorNumbers {
 public:
  explicit ColorNumbers(std::vector<DesignColor>& colors) : colors_(colors) {}

  std::size_t NumberOf(std::uint32_t stored) {
    const DesignColor color = DesignColor::Decode(stored);
    const auto [found, added] = numbers_.try_emplace(color.Key(), colors_.size());
    if (added) colors_.push_back(color);
    return found->second;
  }

 private:
  std::vector<DesignColor>& colors_;
  std::unordered_map<std::uint32_t, std::size_t> numbers_;
};

void AddTriangles(const PolygonTriangulator::Triangles& triangles, PlanMesh::Group& group) {
  const auto base = static_cast<std::uint32_t>(group.positions.size() / 3);
  for (const Vec3& vertex : triangles.vertices) {
    for (int k = 0; k < 3; ++k) {
      group.positions.push_back(static_cast<float>(vertex[k]));
      group.normals.push_back(static_cast<float>(triangles.normal[k]));
    }
  }
  for (const std::uint32_t index : triangles.indices) group.indices.push_back(base + index);
}

}  // namespace

PlanMesh BuildPlanMesh(const ProjectPlan& plan, const MeshFrame& frame) {
  if (!(frame.scale > 0) || !std::isfinite(frame.scale))
    throw std::invalid_argument("the scale must be a number above 0");
  PlanMesh mesh;
  ColorNumbers colorNumbers(mesh.colors);
  PolygonTriangulator triangulator;
  PolygonTriangulator::Triangles triangles;
  std::vector<Vec3> points;
  for (const PlannedPart& part : plan.Parts()) {
    PlanMesh::Part& out = mesh.parts.emplace_back();
    out.name = Windows1252ToUtf8(part.Design().name);
    const PartPlace place = PlaceOf(part, frame);
    out.translation = place.translation;
    if (!place.placed) ++mesh.counts.partsUnplaced;

    std::map<std::size_t, PlanMesh::Group> groups;  // by colour number, so that they come in its order
    for (std::size_t j = 0; j < part.PolygonCount(); ++j) {
      const PlannedPart::Polygon polygon = part.PolygonAt(j);
      UsablePoints(polygon, frame, place, points);
      if (!triangulator.Triangulate(points, triangles)) {
        ++mesh.counts.polygonsSkipped;
        continue;
      }
      const std::size_t color = colorNumbers.NumberOf(polygon.design.color);
      PlanMesh::Group& group = groups[color];
      group.color = color;
      AddTriangles(triangles, group);
      ++mesh.counts.polygons;
      mesh.counts.triangles += triangles.indices.size() / 3;
    }
    for (auto& [color, group] : groups) out.groups.push_back(std::move(group));
    ++mesh.counts.parts;
  }
  mesh.counts.colors = mesh.colors.size();
  return mesh;
}

}  // namespace kwc2hx
