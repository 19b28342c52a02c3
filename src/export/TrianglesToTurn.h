#pragma once

#include <vector>

#include "export/PlanMesh.h"

namespace kwc2hx {

// For each of the part's triangles, polygon by polygon, whether a format for printing writes it turned
// over: the designs' polygons do not all wind the same way, and a slicer takes the winding for the side
// that faces out. Triangles that meet at an edge of two are turned to agree, and a closed shell so that
// it encloses a positive volume; a shell that cannot agree throughout (one-sided) stays as it comes.
std::vector<bool> TrianglesToTurn(const PlanMesh::Part& part);

}  // namespace kwc2hx
