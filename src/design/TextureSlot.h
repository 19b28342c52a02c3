#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kwc2hx {

class ExchangeArchive;

// An image and a region of it. Held and never interpreted; read so that the stream stays in step.
// The slot record takes 48 bytes plus its stored name.
struct TextureSlot {
  std::array<std::int32_t, 4> rect{0, 0, 255, 255};  // left, top, right, bottom
  std::string textureName;
  std::uint32_t slotAttr1 = 0;
  std::uint16_t slotAttr2 = 0;
  std::uint32_t slotAttr3 = 0;
  std::array<std::int32_t, 2> imageSize{256, 256};  // width, height
  std::uint16_t slotAttr4 = 0;
  std::array<std::uint16_t, 3> slotAttr5{0, 0, 0};
  std::uint32_t slotAttr6 = 1;
  std::uint16_t flags = 1;

  template <typename Self, typename Visit>
  static void Fields(Self& self, Visit&& visit) {
    visit("rect", self.rect);
    visit("textureName", self.textureName);
    visit("slotAttr1", self.slotAttr1);
    visit("slotAttr2", self.slotAttr2);
    visit("slotAttr3", self.slotAttr3);
    visit("imageSize", self.imageSize);
    visit("slotAttr4", self.slotAttr4);
    visit("slotAttr5", self.slotAttr5);
    visit("slotAttr6", self.slotAttr6);
    visit("flags", self.flags);
  }

  void Serialize(ExchangeArchive& archive);
};

}  // namespace kwc2hx
