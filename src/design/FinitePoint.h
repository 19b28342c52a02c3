#pragma once

#include <cmath>

#include "design/DesignPoint.h"

namespace kwc2hx {

// A point has a place in a picture or a model when each coordinate is a number and not infinite.
inline bool IsFinitePoint(double x, double y, double z) {
  return std::isfinite(x) && std::isfinite(y) && std::isfinite(z);
}

inline bool IsFinitePoint(const DesignPoint& point) {
  return IsFinitePoint(point.x, point.y, point.z);
}

}  // namespace kwc2hx
