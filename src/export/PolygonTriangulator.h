#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "export/Vec3.h"

struct GLUtesselator;

namespace kwc2hx {

struct GluTessellator;

// The normal of a polygon by Newell's method: the sum over its edges, so that every vertex counts and a
// polygon that is not quite planar still gets the normal of its best plane. Unit length; zero when the
// polygon has no area in any direction, or a coordinate that is not finite. The triangulator turns its
// triangles around this normal.
Vec3 NewellNormal(std::span<const Vec3> points);

// Cuts polygons into triangles with the GLU tessellator. The polygon's inside is where its outline winds
// an odd number of times, so self-intersecting outlines fill as they are drawn. One tessellator serves
// every polygon given to it; not for use by two threads at once. Making one loads the tessellator's
// library, and throws MissingLibraryError when the system has none.
class PolygonTriangulator {
 public:
  struct Triangles {
    // The polygon's points, then the points where its edges cross.
    std::vector<Vec3> vertices;
    // Three positions in `vertices` per triangle, counter-clockwise seen from the side `normal` points to.
    std::vector<std::uint32_t> indices;
    Vec3 normal{};
  };

  PolygonTriangulator();
  ~PolygonTriangulator();
  PolygonTriangulator(const PolygonTriangulator&) = delete;
  PolygonTriangulator& operator=(const PolygonTriangulator&) = delete;

  // False when the polygon has fewer than three points, or no area: all its points on a line, or an
  // outline that cancels itself out; false too when a coordinate is not finite.
  bool Triangulate(std::span<const Vec3> points, Triangles& triangles);

 private:
  const GluTessellator& glu_;
  GLUtesselator* tess_;
};

}  // namespace kwc2hx
