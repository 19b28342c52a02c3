#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "design/DesignPoint.h"
#include "design/DesignVector.h"
#include "design/FieldForm.h"
#include "design/TextureSlot.h"

namespace kwc2hx {

class ExchangeArchive;

// One face of a part: positions in the part's point list, in vertex order, with values the host
// keeps beside them. The polygon record takes 178 bytes plus its texture name, 4 per vertex index
// and 8 per entry. Indices are not checked against the part's points here; the writer resolves them.
struct DesignPolygon {
  DesignPoint centre;
  std::uint16_t polyAttr1 = 2;
  std::uint32_t color = 0x808080;  // 0x00BBGGRR, red in the low byte
  std::uint32_t polyAttr2 = 0;
  double centreDistance = 0.0;
  std::uint32_t polyAttr3 = 0;
  std::uint32_t polyAttr4 = 1;
  std::vector<std::uint32_t> vertexIndices;
  std::uint32_t polyAttr5 = 0;
  DesignVector normal;
  TextureSlot texture;
  std::uint32_t polyAttr6 = 1;  // the low 16 bits of one stored word, zero-extended
  std::int32_t polyAttr7 = 0;   // its high 16 bits, sign-extended
  std::vector<std::array<std::uint8_t, 8>> polyEntries;
  std::uint32_t polyAttr8 = 0;

  template <typename Self, typename Visit>
  static void Fields(Self& self, Visit&& visit) {
    visit("centre", self.centre);
    visit("polyAttr1", self.polyAttr1);
    visit("color", self.color);
    visit("polyAttr2", self.polyAttr2);
    visit("centreDistance", self.centreDistance);
    visit("polyAttr3", self.polyAttr3);
    visit("polyAttr4", self.polyAttr4);
    visit("vertexIndices", self.vertexIndices);
    visit("polyAttr5", self.polyAttr5);
    visit("normal", self.normal);
    visit("texture", self.texture);
    visit("polyAttr6", self.polyAttr6, FieldForm::kSixteenBits);
    visit("polyAttr7", self.polyAttr7, FieldForm::kSixteenBits);
    visit("polyEntries", self.polyEntries);
    visit("polyAttr8", self.polyAttr8);
  }

  void Serialize(ExchangeArchive& archive);
};

}  // namespace kwc2hx
