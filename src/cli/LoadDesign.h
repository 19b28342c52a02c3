#pragma once

#include <stdexcept>
#include <string>

#include "design/DesignDocument.h"
#include "design/SceneSettings.h"

namespace kwc2hx {

// A failure the command line reports as "kwc2hx: error: ..." with exit status 1.
class CommandError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the whole exchange file; a file that is missing, not an exchange file or ends early is a
// CommandError naming the file.
void LoadDesign(const std::string& path, DesignDocument& document, SceneSettings& scene);

}  // namespace kwc2hx
