#pragma once

#include <string>

#include "export/ExportedModel.h"
#include "export/PlanMesh.h"
#include "writer/ProjectPlan.h"

namespace kwc2hx {

// The mesh as a 3MF package, for slicers: one mesh object per part that has triangles, named after it,
// over its welded vertices, and a build item placing it at its translation; the colours as one group of
// base materials, a triangle taking its polygon's. The mesh's units must be millimetres.
std::string ThreeMfBytes(const PlanMesh& mesh);

// The plan's parts as a .3mf file in millimetres, +Z up (ZUpAxes). One design unit is `scale` metres,
// which must be finite and above zero. `name` is not used: the package names nothing outside itself.
ExportedModel Export3mf(const ProjectPlan& plan, double scale, const std::string& name);

}  // namespace kwc2hx
