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

// The project's parts as triangles, for any format of 3-D model: per part and colour the triangles of
// its polygons with a flat normal per polygon, in the frame a format asks for, and the counts of what
// was left out. Vertices are placed relative to their part's position, which is the part's translation,
// so that 32-bit floats keep the design's detail.
struct PlanMesh {
  // The triangles of one part's polygons of one colour.
  struct Group {
    std::size_t color = 0;               // in `colors`
    std::vector<float> positions;        // x, y, z per vertex
    std::vector<float> normals;          // per vertex: its polygon's
    std::vector<std::uint32_t> indices;  // three per triangle, counter-clockwise seen from the normal
  };
  struct Part {
    std::string name;           // UTF-8
    Vec3 translation{};         // in the frame's units; zero for a position with no finite place
    std::vector<Group> groups;  // in the order of their colours in `colors`
  };

  std::vector<Part> parts;
  std::vector<DesignColor> colors;  // in the order the parts' polygons first use them
  MeshCounts counts;
};

// The mesh of the plan's parts. `frame.scale` must be finite and above zero.
PlanMesh BuildPlanMesh(const ProjectPlan& plan, const MeshFrame& frame);

}  // namespace kwc2hx
