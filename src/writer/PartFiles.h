#pragma once

#include <string>
#include <vector>

#include "files/FileSink.h"
#include "writer/PlannedPart.h"
#include "writer/ProgressDisplay.h"

namespace kwc2hx {

// Writes the part file, the part's stem + ".hxc", and one polygon file per polygon into `files` (the
// staging folder, which knows where they go), with a step of `progress` after each file. Returns the
// number of polygon files written. A file that cannot be written throws WriteError; the files of this
// part that are open are closed.
int WritePartFiles(const PlannedPart& part, FileSink& files, ProgressDisplay& progress);

// Writes the polygon file `polygonStem` + ".hxp": the vertices the polygon keeps, in vertex order,
// coordinates as x, z, y.
void WritePolygonFile(const PlannedPart::Polygon& polygon, const std::string& polygonStem, FileSink& files);

}  // namespace kwc2hx
