#pragma once

#include <cstdint>
#include <string>

namespace kwc2hx {

// A part's or a polygon's colour as the design stores it: 0x00BBGGRR, red in the low byte; the high
// byte is no part of the colour.
struct DesignColor {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;

  static DesignColor Decode(std::uint32_t stored);

  // The stored value without its high byte: two polygons of one colour have one key.
  std::uint32_t Key() const;
  // "#rrggbb", lower case.
  std::string Hex() const;
};

}  // namespace kwc2hx
