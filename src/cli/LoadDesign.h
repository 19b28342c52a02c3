#pragma once

#include <cstddef>
#include <string>

#include "cli/CommandError.h"
#include "design/DesignDocument.h"
#include "design/SceneSettings.h"

namespace kwc2hx {

// Reads the whole exchange file; a file that is missing, not an exchange file or ends early is a
// CommandError naming the file. Parts after the first `partsHeldWhole` keep no points or polygons.
void LoadDesign(const std::string& path, DesignDocument& document, SceneSettings& scene,
                std::size_t partsHeldWhole = DesignDocument::kAllParts);

}  // namespace kwc2hx
