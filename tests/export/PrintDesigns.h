#pragma once

#include <string>
#include <vector>

#include "design/DesignDocument.h"

namespace kwc2hx::test {

// Designs of known geometry for the formats a slicer or an editor reads, in design units that the
// tests take as millimetres (a scale of 0.001 metres per unit).
struct PrintDesign {
  std::string name;  // for a file name: "box"
  DesignDocument document;
  // What a reader must find, in millimetres: the parts it gets, the triangles of all of them, their
  // volume, and whether every part is a closed shell.
  std::size_t parts = 0;
  std::size_t triangles = 0;
  double volume = 0;
  bool closed = false;
  double size[3] = {};  // the extent along the written x, y and z
};

std::vector<PrintDesign> PrintDesigns();

}  // namespace kwc2hx::test
