#pragma once

#include <string>
#include <vector>

#include "export/MeshCounts.h"
#include "export/ShellFault.h"

namespace kwc2hx {

// A model's files and what they hold. Most formats are one file; one that names others (the OBJ its
// materials) writes them beside it, in the same folder.
struct ExportedModel {
  struct File {
    std::string name;  // its file name, beside the model
    std::string bytes;
  };

  std::string bytes;         // the model's own file
  std::vector<File> beside;  // the files it names
  MeshCounts counts;
  // For a format a slicer reads: the parts whose surface is not closed, which it cannot fill.
  std::vector<ShellFault> shellFaults;
};

}  // namespace kwc2hx
