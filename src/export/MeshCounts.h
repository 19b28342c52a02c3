#pragma once

#include <cstddef>

namespace kwc2hx {

// What an exported model holds and what it left out, for the summary a user reads.
struct MeshCounts {
  std::size_t parts = 0;
  std::size_t polygons = 0;  // those in the model
  std::size_t triangles = 0;
  // Polygons left out: fewer than three usable vertices, or no area. A vertex is usable when the project
  // keeps it, its coordinates are finite and its place, relative to its part and placed with it, is
  // within what the format holds (a 32-bit float; a billion millimetres for 3MF and STL).
  std::size_t polygonsSkipped = 0;
  std::size_t colors = 0;
  // Parts whose position is not finite or beyond what the format holds; they sit at the origin, their
  // vertices where the design has them.
  std::size_t partsUnplaced = 0;
};

}  // namespace kwc2hx
