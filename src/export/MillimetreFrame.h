#pragma once

#include "export/MeshFrame.h"

namespace kwc2hx {

// The frame of the formats for printing (3MF, STL): +Z up and millimetres, from `scale` metres per
// design unit, coordinates within a billion millimetres. Throws std::invalid_argument for a scale that
// millimetres take beyond the doubles.
MeshFrame MillimetreFrame(double scale);

}  // namespace kwc2hx
