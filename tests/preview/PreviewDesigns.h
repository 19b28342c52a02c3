#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "design/DesignDocument.h"

namespace kwc2hx::test {

// A part from its points (x, y, z as the design holds them) and its polygons' vertex indices, every
// polygon in `color`.
inline DesignPart PreviewPart(std::string name, const std::vector<std::array<double, 3>>& points,
                              const std::vector<std::vector<std::uint32_t>>& polygons,
                              std::uint32_t color = 0x000000FF) {
  DesignPart part;
  part.name = std::move(name);
  for (const auto& [x, y, z] : points) {
    DesignPoint point;
    point.Set(x, y, z);
    part.AddPoint(point);
  }
  for (const auto& indices : polygons) {
    DesignPolygon polygon;
    polygon.vertexIndices = indices;
    polygon.color = color;
    part.AddPolygon(polygon);
  }
  return part;
}

inline DesignDocument PreviewDocument(std::vector<DesignPart> parts) {
  DesignDocument document;
  document.parts = std::move(parts);
  return document;
}

}  // namespace kwc2hx::test
