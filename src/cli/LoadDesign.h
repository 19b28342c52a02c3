#pragma once

#include <cstddef>
#include <string>

#include "cli/CommandError.h"
#include "conversion/PlannedDesign.h"
#include "design/DesignDocument.h"
#include "design/ExchangeLoader.h"
#include "design/SceneSettings.h"

namespace kwc2hx {

// The name that stands for standard input where a file is read and for standard output where one is
// written, as POSIX programs take it.
inline constexpr char kStandardStream[] = "-";

// How messages name the exchange file `path`: the path, or "standard input" for "-".
Message ExchangeName(const std::string& path);

// A picture's title when none is given: the exchange file's name; none for standard input.
std::string ExchangeTitle(const std::string& path);

// Reads the whole exchange file, or standard input for "-"; a file that is missing, not an exchange
// file or ends early is a CommandError naming the file. Parts after the first `partsHeldWhole` keep no
// points or polygons.
void LoadDesign(const std::string& path, DesignDocument& document, SceneSettings& scene,
                std::size_t partsHeldWhole = DesignDocument::kAllParts);

// The same, for a conversion: the design with the plan of its project, of its first 30 parts or, with
// `allParts`, of all of them.
PlannedDesign LoadPlannedDesign(const std::string& path, SceneSettings& scene, bool allParts = false);

}  // namespace kwc2hx
