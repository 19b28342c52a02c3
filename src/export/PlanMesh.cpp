#include "export/PlanMesh.h"

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <unordered_map>

#include "exchange/Windows1252.h"
#include "export/PolygonTriangulator.h"

namespace kwc2hx {
namespace {

bool Within(const Vec3& point, double reach) {
  for (const double value : point) {
    if (!(std::fabs(value) <= reach)) return false;  // NaN and infinities fail this too
  }
  return true;
}

// The part's position in the frame, and its translation in the frame's units; both zero when the
// translation is beyond the frame's reach (a position that is not finite, or one the scale takes beyond
// what the format holds), as formats without nodes write their vertices placed.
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
  if (!Within(place.translation, frame.reach)) {
    place.origin = place.translation = {};
    place.placed = false;
  }
  return place;
}

// The polygon's usable vertices in the frame, relative to the part's place: those the project keeps
// whose coordinates, so placed and placed with the part, are within the frame's reach.
void UsablePoints(const PlannedPart::Polygon& polygon, const MeshFrame& frame, const PartPlace& place,
                  std::vector<Vec3>& points) {
  points.clear();
  for (const DesignPoint& vertex : polygon.vertices) {
    const Vec3 at = frame.turn(vertex);
    const Vec3 local{(at[0] - place.origin[0]) * frame.scale, (at[1] - place.origin[1]) * frame.scale,
                     (at[2] - place.origin[2]) * frame.scale};
    const Vec3 placed{local[0] + place.translation[0], local[1] + place.translation[1],
                      local[2] + place.translation[2]};
    if (Within(local, frame.reach) && Within(placed, frame.reach)) points.push_back(local);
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

// The part's vertices, each place once. Places are compared by value, so that -0 and 0 are one, and
// kept without the sign of a zero, which no format needs and some would tell apart.
class VertexWelder {
 public:
  explicit VertexWelder(std::vector<Vec3>& vertices) : vertices_(vertices) {}

  std::uint32_t NumberOf(const Vec3& place) {
    const Vec3 key{place[0] + 0.0, place[1] + 0.0, place[2] + 0.0};
    const auto [found, added] = numbers_.try_emplace(key, static_cast<std::uint32_t>(vertices_.size()));
    if (added) {
      if (vertices_.size() == std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("a part has more vertices than a model can number");
      vertices_.push_back(key);
    }
    return found->second;
  }

 private:
  struct Hash {
    std::size_t operator()(const Vec3& v) const {
      std::size_t seed = 0;
      for (const double value : v) seed = seed * 1000003u ^ std::hash<double>{}(value);
      return seed;
    }
  };
  std::vector<Vec3>& vertices_;
  std::unordered_map<Vec3, std::uint32_t, Hash> numbers_;
};

void AddPolygon(const PolygonTriangulator::Triangles& triangles, std::size_t outlineSize, std::size_t color,
                VertexWelder& welder, PlanMesh::Part& part) {
  PlanMesh::Polygon& polygon = part.polygons.emplace_back();
  polygon.color = color;
  polygon.normal = triangles.normal;
  polygon.firstCorner = part.corners.size();
  polygon.outlineSize = outlineSize;
  polygon.cornerCount = triangles.vertices.size();
  polygon.firstTriangle = part.triangles.size() / 3;
  polygon.triangleCount = triangles.indices.size() / 3;
  for (const Vec3& vertex : triangles.vertices) part.corners.push_back(welder.NumberOf(vertex));
  part.triangles.insert(part.triangles.end(), triangles.indices.begin(), triangles.indices.end());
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

    VertexWelder welder(out.vertices);
    for (std::size_t j = 0; j < part.PolygonCount(); ++j) {
      const PlannedPart::Polygon polygon = part.PolygonAt(j);
      UsablePoints(polygon, frame, place, points);
      if (!triangulator.Triangulate(points, triangles)) {
        ++mesh.counts.polygonsSkipped;
        continue;
      }
      AddPolygon(triangles, points.size(), colorNumbers.NumberOf(polygon.design.color), welder, out);
      ++mesh.counts.polygons;
      mesh.counts.triangles += triangles.indices.size() / 3;
    }
    ++mesh.counts.parts;
  }
  mesh.counts.colors = mesh.colors.size();
  return mesh;
}

}  // namespace kwc2hx
