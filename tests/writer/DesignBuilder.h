#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "design/DesignDocument.h"

namespace kwc2hx::test {

// A part of the given points and polygons (each a list of vertex indices), placed at `position`.
inline DesignPart MakePart(std::string name, std::vector<DesignPoint> points = {},
                           std::initializer_list<std::vector<std::uint32_t>> polygons = {},
                           DesignPoint position = {}) {
  DesignPart part;
  part.name = std::move(name);
  part.points = std::move(points);
  for (const auto& indices : polygons) {
    DesignPolygon polygon;
    polygon.vertexIndices = indices;
    part.polygons.push_back(polygon);
  }
  part.placement.position = position;
  return part;
}

inline DesignPoint Point(double x, double y, double z) {
  DesignPoint point;
  point.Set(x, y, z);
  return point;
}

}  // namespace kwc2hx::test
