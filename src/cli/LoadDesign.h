#pragma once

#include <cstddef>
#include <string>

#include "cli/CommandError.h"
#include "design/DesignDocument.h"
#include "design/ExchangeLoader.h"
#include "design/SceneSettings.h"

namespace kwc2hx {

// Reads the whole exchange file; a file that is missing, not an exchange file or ends early is a
// CommandError naming the file. Parts after the first `partsHeldWhole` keep no points or polygons.
void LoadDesign(const std::string& path, DesignDocument& document, SceneSettings& scene,
                std::size_t partsHeldWhole = DesignDocument::kAllParts);

// A file that is missing or not an exchange file as a CommandError naming it; nothing for one read.
void ThrowUnlessLoaded(const std::string& path, const LoadResult& result);

}  // namespace kwc2hx
