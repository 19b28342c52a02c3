#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "design/DesignPart.h"
#include "writer/FileSink.h"

namespace kwc2hx {

// The vertex indices of one polygon that name no point of its part; those vertices are left out.
struct VerticesLeftOut {
  std::size_t count = 0;
  std::uint32_t firstIndex = 0;
};

// Writes the part file `outputDirectory` + `fileStem` + ".hxc" and one polygon file per polygon.
// `partNumber` counts the parts from 1 and only names the part in warnings, which are appended to
// `warnings`. Returns the number of polygon files written. A file that cannot be written throws
// WriteError; the files of this part that are open are closed.
int WritePartFiles(const DesignPart& part, int partNumber, const std::string& fileStem,
                   const std::string& outputDirectory, FileSink& files, std::vector<std::string>& warnings);

// Writes the polygon file `outputDirectory` + `polygonStem` + ".hxp": the polygon's vertices that
// exist in the part, in vertex order, coordinates as x, z, y.
VerticesLeftOut WritePolygonFile(const DesignPart& part, const DesignPolygon& polygon,
                                 const std::string& polygonStem, const std::string& outputDirectory,
                                 FileSink& files);

}  // namespace kwc2hx
