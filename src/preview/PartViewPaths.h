#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "preview/SvgPathData.h"

namespace kwc2hx {

// One part's polygons of one colour as one view shows them, drawn with no more than the picture can
// show:
//   - A polygon that fits inside a pixel is a dot on that pixel, however many fall there.
//   - A polygon whose vertices lie on one line is a line between its two ends (its outline, a line
//     there and back with round joins, looks the same).
//   - Every other polygon is a closed subpath: those turned clockwise on the page go to one path, those
//     turned the other way to the other. A path's subpaths all turn one way, so the nonzero fill rule
//     fills their union instead of cancelling overlaps out; and the near and the far side of a closed
//     part, which turn opposite ways, are filled once each, darker where they overlap, as polygons
//     drawn one by one are.
class PartViewPaths {
 public:
  // `outlineBudget` as SvgPathData takes it.
  explicit PartViewPaths(std::int64_t outlineBudget)
      : paths_{SvgPathData(outlineBudget), SvgPathData(outlineBudget)} {}

  // `vertices` are a polygon's vertices in the view, at least one; they are changed.
  void AddPolygon(std::vector<SvgPathData::Point>& vertices);

  // The clockwise polygons with the dots and lines, then the others; either may be empty.
  std::array<SvgPathData, 2>& Paths() { return paths_; }

 private:
  std::array<SvgPathData, 2> paths_;
};

}  // namespace kwc2hx
