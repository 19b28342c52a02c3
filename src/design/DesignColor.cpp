#include "design/DesignColor.h"

namespace kwc2hx {

// 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF, which Hex() shows as "#0080ff".
DesignColor DesignColor::Decode(std::uint32_t stored) {
  return {static_cast<std::uint8_t>(stored & 0xFF), static_cast<std::uint8_t>((stored >> 8) & 0xFF),
          static_cast<std::uint8_t>((stored >> 16) & 0xFF)};
}

std::uint32_t DesignColor::Key() const {
  return std::uint32_t{red} | std::uint32_t{green} << 8 | std::uint32_t{blue} << 16;
}

std::string DesignColor::Hex() const {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text = "#";
  for (const std::uint8_t channel : {red, green, blue}) {
    // High digit first; a channel below 16 still takes two digits, so the text always has seven
    // characters.
    text += kHex[channel >> 4];
    text += kHex[channel & 0xF];
  }
  return text;
}

}  // namespace kwc2hx
