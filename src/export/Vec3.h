#pragma once

#include <array>

namespace kwc2hx {

// A point or a direction of the exported model, in double precision until it is written.
using Vec3 = std::array<double, 3>;

}  // namespace kwc2hx
