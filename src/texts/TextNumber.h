#pragma once

#include "texts/TextId.h"

namespace kwc2hx {

// The number the build gave `id`'s text, its string resource in the plug-in's module; 0 for a name that
// no table has.
int TextNumber(TextId id);

}  // namespace kwc2hx
