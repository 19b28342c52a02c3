#pragma once

#include <string>

#include "cli/CommandError.h"
#include "design/DesignDocument.h"
#include "design/SceneSettings.h"

namespace kwc2hx {

// Reads the whole exchange file; a file that is missing, not an exchange file or ends early is a
// CommandError naming the file.
void LoadDesign(const std::string& path, DesignDocument& document, SceneSettings& scene);

}  // namespace kwc2hx
