#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "design/DesignColor.h"
#include "export/MeshCounts.h"
#include "export/MeshFrame.h"
#include "export/Vec3.h"
#include "writer/ProjectPlan.h"

namespace kwc2hx {

// The project's parts as one mesh for every format of 3-D model, in double precision: per part its
// vertices, welded (a place the part's polygons share is one vertex, so that a closed part is a closed
// surface), and its polygons, each with its outline and its triangles, in the frame a format asks for.
// Vertices are placed relative to their part's position, which is the part's translation, so that a
// format of 32-bit floats keeps the design's detail.
struct PlanMesh {
  // One polygon that has an area. Its corners are positions in its part's `vertices`: first its outline
  // (its usable vertices in the design's order), then the points where its edges cross.
  struct Polygon {
    std::size_t color = 0;        // in `colors`
    Vec3 normal{};                // unit; its triangles turn counter-clockwise seen from it
    std::size_t firstCorner = 0;  // in the part's `corners`
    std::size_t outlineSize = 0;
    std::size_t cornerCount = 0;
    std::size_t firstTriangle = 0;  // in the part's `triangles`, three entries per triangle
    std::size_t triangleCount = 0;
  };
  struct Part {
    std::string name;                      // UTF-8
    Vec3 translation{};                    // in the frame's units; zero for a position with no finite place
    std::vector<Vec3> vertices;            // each place once; never -0
    std::vector<std::uint32_t> corners;    // positions in `vertices`, polygon by polygon
    std::vector<std::uint32_t> triangles;  // three per triangle: positions among its polygon's corners
    std::vector<Polygon> polygons;         // in the design's order

    // The vertex of a polygon's corner `k` (0-based among its corners).
    std::uint32_t Corner(const Polygon& polygon, std::size_t k) const {
      return corners[polygon.firstCorner + k];
    }
    // The vertex of corner `c` (0, 1, 2) of the polygon's triangle `t`.
    std::uint32_t TriangleVertex(const Polygon& polygon, std::size_t t, int c) const {
      return Corner(polygon, triangles[(polygon.firstTriangle + t) * 3 + static_cast<std::size_t>(c)]);
    }
  };

  std::vector<Part> parts;
  std::vector<DesignColor> colors;  // in the order the parts' polygons first use them
  MeshCounts counts;
};

// The mesh of the plan's parts. `frame.scale` must be finite and above zero.
PlanMesh BuildPlanMesh(const ProjectPlan& plan, const MeshFrame& frame);

}  // namespace kwc2hx
