#pragma once

#include "design/SceneSettings.h"
#include "writer/OutputSettings.h"

namespace kwc2hx {

// What the module keeps from its load to its unload: the last confirmed output settings and what the
// last exchange file's header said. A run replaces them; a cancelled run leaves them alone.
struct ModuleState {
  OutputSettings output;
  SceneSettings scene;
};

}  // namespace kwc2hx
