/*
 * Rounds the longest length that fits down to 1, 2 or 5 times a power of ten, then writes that
 * number out as the label.
 */
#include "preview/ScaleBar.h"

#include <cmath>

namespace kwc2hx {
namespace {

// m * 10^exponent written out: "500", "0.02", "5e-9", "2e+12".
std::string RoundNumber(int mantissa, int exponent) {
  std::string text;
  if (exponent >= 0 && exponent <= 6) {
    text += std::to_string(mantissa);
    text.append(exponent, '0');
  } else if (exponent < 0 && exponent >= -6) {
    text += "0.";
    text.append(-exponent - 1, '0');
    text += std::to_string(mantissa);
  } else {
    text += std::to_string(mantissa);
    // A negative exponent brings its own minus sign.
    text += exponent > 0 ? "e+" : "e";
    text += std::to_string(exponent);
  }
  return text;
}

}  // namespace

ScaleBar ChooseScaleBar(double log10UnitsPerPx, double maxPx) {
  const double log10Max = log10UnitsPerPx + std::log10(maxPx);
  int exponent = static_cast<int>(std::floor(log10Max));
  const double leading = std::pow(10.0, log10Max - exponent);  // 1 to 10
  // At 0.1 units per pixel and 300 pixels, 30 units fit: exponent 1, leading 3, mantissa 2, so 200
  // pixels labelled "20 units".
  int mantissa = leading >= 5 ? 5 : leading >= 2 ? 2 : 1;
  if (leading >= 10) {  // log10Max was a hair below a whole number
    mantissa = 1;
    ++exponent;
  }
  ScaleBar bar;
  bar.lengthPx = std::pow(10.0, std::log10(mantissa) + exponent - log10UnitsPerPx);
  bar.label = RoundNumber(mantissa, exponent);
  bar.label += bar.label == "1" ? " unit" : " units";
  return bar;
}

}  // namespace kwc2hx
