/*
 * Checks that a scale bar takes the longest length of 1, 2 or 5 times a power of ten that fits the
 * given pixels, from subnormal to huge scales.
 */
#include "preview/ScaleBar.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kwc2hx {
namespace {

TEST(ScaleBar, TakesTheLongestRoundLengthThatFits) {
  struct Case {
    double unitsPerPx;
    double maxPx;
    const char* label;
    double lengthPx;
  };
  // At 0.6 units per pixel, 10 pixels hold 6 units, so 5 is taken, 8.33 pixels long.
  const Case cases[] = {
      {1, 100, "100 units", 100},
      {0.013, 100, "1 unit", 1 / 0.013},
      {0.6, 10, "5 units", 5 / 0.6},
      {0.0001, 250, "0.02 units", 200},
      {3e-9, 100, "2e-7 units", 2e-7 / 3e-9},
      {1e-6, 100, "0.0001 units", 100},
      {4e3, 100, "200000 units", 50},
      {1e5, 100, "1e+7 units", 100},
      {1e300, 100, "1e+302 units", 100},
      {1e-320, 100, "5e-319 units", 50},  // 1e-320 is subnormal: held to four digits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const ScaleBar bar = ChooseScaleBar(std::log10(c.unitsPerPx), c.maxPx);
    EXPECT_EQ(bar.label, c.label);
    EXPECT_NEAR(bar.lengthPx, c.lengthPx, c.lengthPx * 1e-4);
    // The scale passes through a logarithm, so a bar filling maxPx exactly may round slightly
    // above it.
    EXPECT_LE(bar.lengthPx, c.maxPx * (1 + 1e-9));
  }
}

}  // namespace
}  // namespace kwc2hx
