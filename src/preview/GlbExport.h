#pragma once

#include <cstddef>
#include <string>

#include "files/FileSink.h"
#include "writer/ProjectPlan.h"

namespace kwc2hx {

// The project's parts as a binary glTF 2.0 file (.glb), for 3-D tools and viewers: a node per part,
// named after it and placed at its position, with a mesh of its polygons cut into triangles, a flat
// normal per polygon and a double-sided material per colour.
//
// glTF is right-handed with +Y up and the front facing +Z; the design has z up, the nose towards +y and
// the right wing towards +x, so a design point (x, y, z) becomes (-x, z, y), a rotation. One design unit
// is `scale` metres. Vertices are placed relative to their part's position, which goes into the node's
// translation, so that the file's 32-bit floats keep the design's detail.
struct GlbExport {
  std::string bytes;
  std::size_t parts = 0;
  std::size_t polygons = 0;  // those in the file
  std::size_t triangles = 0;
  // Polygons left out: fewer than three usable vertices, or no area. A vertex is usable when the project
  // keeps it, its coordinates are finite and its place fits a 32-bit float.
  std::size_t polygonsSkipped = 0;
  std::size_t materials = 0;
  // Parts whose position is not finite; they sit at the origin, their vertices where the design has them.
  std::size_t partsUnplaced = 0;
};

// `scale` must be finite and above zero.
GlbExport ExportGlb(const ProjectPlan& plan, double scale = 1.0);

// Writes the file to `path` through `files`; a file that cannot be written throws WriteError.
GlbExport WriteGlb(const ProjectPlan& plan, double scale, const std::string& path, FileSink& files);

}  // namespace kwc2hx
