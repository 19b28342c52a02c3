#pragma once

#include <string>

namespace kwc2hx {

// A bar of a round length in design units (1, 2 or 5 times a power of ten) and its label, "20 units".
struct ScaleBar {
  double lengthPx = 0;
  std::string label;
};

// The longest round length that takes at most `maxPx` pixels at 10^log10UnitsPerPx design units per
// pixel. Worked in logarithms, so designs of any size, down to the smallest doubles, get a bar.
ScaleBar ChooseScaleBar(double log10UnitsPerPx, double maxPx);

}  // namespace kwc2hx
