#pragma once

#include <string>

#include "export/ExportedModel.h"
#include "export/PlanMesh.h"
#include "writer/ProjectPlan.h"

namespace kwc2hx {

// The mesh as a binary glTF 2.0 file (.glb), for 3-D tools and viewers: a node per part, named after it
// and placed at its translation, with a mesh of its triangles (none for a part without any) and a
// double-sided material per colour.
std::string GlbBytes(const PlanMesh& mesh);

// The plan's parts as a .glb file. glTF is right-handed with +Y up and the front facing +Z; the design
// has z up, the nose towards +y and the right wing towards +x, so a design point (x, y, z) becomes
// (-x, z, y), a rotation. One design unit is `scale` metres, which must be finite and above zero.
ExportedModel ExportGlb(const ProjectPlan& plan, double scale = 1.0);

}  // namespace kwc2hx
