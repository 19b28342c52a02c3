#pragma once

#include <string>
#include <string_view>

#include "export/ExportedModel.h"
#include "export/PlanMesh.h"
#include "writer/ProjectPlan.h"

namespace kwc2hx {

// The mesh as a Wavefront OBJ file, for editors: an object per part named after it (blanks as '_'), its
// welded vertices placed where the part is, and each polygon one face over its outline in the design's order
// (quads and n-gons as they are), under the material of its colour. `materials` is the file name of
// the materials beside it, named by `mtllib`; empty for none.
std::string ObjBytes(const PlanMesh& mesh, std::string_view materials);

// The materials of the mesh's colours, one per colour, as the OBJ names them.
std::string MtlBytes(const PlanMesh& mesh);

// The name of the materials' file beside the model `name`: its extension .mtl ("plane.obj" ->
// "plane.mtl").
std::string MaterialsName(const std::string& name);

// The plan's parts as an OBJ file `name` in metres, +Y up (YUpAxes, as the GLB), with its materials
// beside it; for no name (standard output) the faces keep their materials but no file is named. One
// design unit is `scale` metres, which must be finite and above zero.
ExportedModel ExportObj(const ProjectPlan& plan, double scale, const std::string& name);

}  // namespace kwc2hx
