#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kwc2hx {

class ExchangeArchive;

// An image and a region of it. Held and never interpreted; read so that the stream stays in step.
// The slot record takes 48 bytes plus its stored name.
struct TextureSlot {
  std::uint16_t flags = 1;
  std::uint32_t slotAttr6 = 1;
  std::uint16_t slotAttr4 = 0;
  std::array<std::int32_t, 4> rect{0, 0, 255, 255};  // left, top, right, bottom
  std::uint32_t slotAttr3 = 0;
  std::array<std::int32_t, 2> imageSize{256, 256};  // width, height
  std::uint32_t slotAttr1 = 0;
  std::string textureName;
  std::array<std::uint16_t, 3> slotAttr5{0, 0, 0};
  std::uint16_t slotAttr2 = 0;

  void Serialize(ExchangeArchive& archive);
};

}  // namespace kwc2hx
