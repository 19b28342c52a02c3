#pragma once

#include <array>

namespace kwc2hx {

// The extent of the drawn vertices along the three axes of the picture. One shared scale serves the
// three views: every offset from an axis's centre is measured against the largest half-extent of the
// three. Values are kept in quarters, so that no sum or difference overflows even for vertices at the
// ends of the double range.
class PreviewBounds {
 public:
  // Only finite coordinates may be added.
  void Add(const std::array<double, 3>& point);
  bool Empty() const { return empty_; }

  // The offset of `value` from the centre of `axis`, as a fraction of the largest half-extent: -1 to 1.
  double Normalise(int axis, double value) const;

  // log10 of the largest half-extent in design units; a design whose vertices all coincide counts
  // as one unit across.
  double Log10HalfExtent() const;

 private:
  double QuarterExtent() const;

  bool empty_ = true;
  std::array<double, 3> lowQuarter_{};
  std::array<double, 3> highQuarter_{};
};

}  // namespace kwc2hx
