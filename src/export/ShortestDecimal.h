#pragma once

#include <string>

namespace kwc2hx {

// Appends `value` in the fewest decimal digits that read back as the same double ("0.1", "-25", "1e+21"),
// the same on every system and in every locale. `value` must be finite.
void AppendShortestDecimal(std::string& out, double value);

}  // namespace kwc2hx
