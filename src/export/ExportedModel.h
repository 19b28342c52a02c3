#pragma once

#include <string>

#include "export/MeshCounts.h"

namespace kwc2hx {

// A model file's bytes and what it holds.
struct ExportedModel {
  std::string bytes;
  MeshCounts counts;
};

}  // namespace kwc2hx
