#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "export/PlanMesh.h"

namespace kwc2hx {

// A part whose triangles do not close into a shell: a slicer fills only a closed one. Edges are those
// between the part's welded vertices.
struct ShellFault {
  std::string name;             // the part's, UTF-8
  std::size_t part = 0;         // its place in the mesh, from 0
  std::size_t openEdges = 0;    // edges of one triangle only: a hole's rim
  std::size_t sharedEdges = 0;  // edges of more than two triangles
};

// The parts of the mesh that have triangles and an open or a shared edge, in the mesh's order.
std::vector<ShellFault> ShellFaults(const PlanMesh& mesh);

}  // namespace kwc2hx
