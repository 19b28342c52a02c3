#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "design/DesignDocument.h"
#include "design/SceneSettings.h"

namespace kwc2hx::test {

// Small designs built in code, for the cases that a test needs to spell out.

inline DesignPoint Point(double x, double y, double z) {
  DesignPoint point;
  point.Set(x, y, z);
  return point;
}

// A part of the given points and polygons (each a list of vertex indices), placed at `position`, every
// polygon in `color` (0x00BBGGRR).
inline DesignPart MakePart(std::string name, std::vector<DesignPoint> points = {},
                           const std::vector<std::vector<std::uint32_t>>& polygons = {},
                           DesignPoint position = {}, std::uint32_t color = DesignPolygon{}.color) {
  DesignPart part;
  part.name = std::move(name);
  part.points = std::move(points);
  for (const auto& indices : polygons) {
    DesignPolygon polygon;
    polygon.vertexIndices = indices;
    polygon.color = color;
    part.AddPolygon(polygon);
  }
  part.placement.position = position;
  return part;
}

// The same from coordinates as the design holds them (x, y, z).
inline DesignPart PartFromCoordinates(std::string name, const std::vector<std::array<double, 3>>& points,
                                      const std::vector<std::vector<std::uint32_t>>& polygons,
                                      std::uint32_t color = DesignPolygon{}.color) {
  std::vector<DesignPoint> designPoints;
  for (const auto& [x, y, z] : points) designPoints.push_back(Point(x, y, z));
  return MakePart(std::move(name), std::move(designPoints), polygons, {}, color);
}

inline DesignDocument MakeDocument(std::vector<DesignPart> parts) {
  DesignDocument document;
  document.parts = std::move(parts);
  return document;
}

// "P0", "P1", ...: `count` parts of one point and one one-vertex polygon each.
inline DesignDocument NumberedParts(int count) {
  std::vector<DesignPart> parts;
  for (int i = 0; i < count; ++i) {
    std::string name = "P";  // built by appending, which GCC 12's overlap warning does not misread
    name += std::to_string(i);
    parts.push_back(MakePart(name, {Point(i, 0, 0)}, {{0}}));
  }
  return MakeDocument(std::move(parts));
}

// The header of the version the host writes today, 1.41: every header item and the scene entries.
inline SceneSettings CurrentScene() {
  SceneSettings scene;
  scene.formatMajor = 1;
  scene.formatMinor = 41;
  return scene;
}

}  // namespace kwc2hx::test
