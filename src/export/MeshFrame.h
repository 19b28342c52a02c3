#pragma once

#include <limits>

#include "design/DesignPoint.h"
#include "export/Vec3.h"

namespace kwc2hx {

// How a format places the design: the design's axes (x towards the right wing, y towards the nose, z up)
// turned into the format's, and how many of the format's units one design unit is. `turn` must keep
// lengths and angles, so that a polygon's triangles and normal are those of the design's polygon.
struct MeshFrame {
  Vec3 (*turn)(const DesignPoint& point) = nullptr;
  double scale = 1.0;
  // The largest coordinate the format holds, in its units, relative to a part and placed with it: a
  // vertex beyond it is left out, a part placed beyond it sits at the origin.
  double reach = std::numeric_limits<float>::max();
};

// The axes of a format with +Y up and the front facing +Z (glTF, OBJ): a design point (x, y, z) becomes
// (-x, z, y), a rotation.
inline Vec3 YUpAxes(const DesignPoint& point) {
  return {-point.x, point.z, point.y};
}

// The same turn for a format with +Z up and the front facing -Y (3MF, STL), as editors turn a +Y-up
// file when they read it, so that a part lies the same way in every format: (x, y, z) becomes
// (-x, -y, z).
inline Vec3 ZUpAxes(const DesignPoint& point) {
  return {-point.x, -point.y, point.z};
}

}  // namespace kwc2hx
