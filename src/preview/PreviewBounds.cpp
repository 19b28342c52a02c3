/*
 * Gathers a box of vertices, then maps coordinates into it. Finish adding first: a later Add can
 * shift the centre and scale.
 */
#include "preview/PreviewBounds.h"

#include <algorithm>
#include <cmath>

namespace kwc2hx {

void PreviewBounds::Add(const std::array<double, 3>& point) {
  for (int axis = 0; axis < 3; ++axis) {
    const double quarter = point[axis] / 4;
    if (empty_) {
      lowQuarter_[axis] = highQuarter_[axis] = quarter;
    } else {
      lowQuarter_[axis] = std::min(lowQuarter_[axis], quarter);
      highQuarter_[axis] = std::max(highQuarter_[axis], quarter);
    }
  }
  empty_ = false;
}

double PreviewBounds::QuarterExtent() const {
  double extent = 0;
  for (int axis = 0; axis < 3; ++axis) extent = std::max(extent, highQuarter_[axis] - lowQuarter_[axis]);
  // A quarter of one unit, which also keeps Normalise from dividing by zero.
  return extent > 0 ? extent : 0.25;
}

double PreviewBounds::Normalise(int axis, double value) const {
  if (empty_) return 0;
  // Half the offset from the centre, (value - (low + high) / 2) / 2, over half the half-extent.
  const double halfOffset = (value / 2 - lowQuarter_[axis]) - highQuarter_[axis];
  // For bounds 0 to 8, value 8 gives 4 - 0 - 2 = 2, over extent 2: 1.
  return std::clamp(halfOffset / QuarterExtent(), -1.0, 1.0);
}

double PreviewBounds::Log10HalfExtent() const {
  return std::log10(QuarterExtent()) + std::log10(2.0);
}

}  // namespace kwc2hx
