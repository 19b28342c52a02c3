#pragma once

#include <string>

#include "export/ExportedModel.h"
#include "export/PlanMesh.h"
#include "writer/ProjectPlan.h"

namespace kwc2hx {

// The mesh as a binary STL file, for slicers: every part's triangles in one list, placed where their part
// is, each with the unit normal of its winding.
std::string StlBytes(const PlanMesh& mesh);

// The plan's parts as a binary STL file in millimetres, +Z up (ZUpAxes). One design unit is `scale`
// metres, which must be finite and above zero. `name` is not used: the file names nothing.
ExportedModel ExportStl(const ProjectPlan& plan, double scale, const std::string& name);

}  // namespace kwc2hx
