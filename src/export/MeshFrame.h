#pragma once

#include "design/DesignPoint.h"
#include "export/Vec3.h"

namespace kwc2hx {

// How a format places the design: the design's axes (x towards the right wing, y towards the nose, z up)
// turned into the format's, and how many of the format's units one design unit is. `turn` must keep
// lengths and angles, so that a polygon's triangles and normal are those of the design's polygon.
struct MeshFrame {
  Vec3 (*turn)(const DesignPoint& point) = nullptr;
  double scale = 1.0;
};

}  // namespace kwc2hx
