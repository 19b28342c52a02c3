#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "design/ChunkedList.h"
#include "design/DesignPoint.h"
#include "design/DesignPolygon.h"
#include "design/PartPlacement.h"
#include "design/TextureSlot.h"

namespace kwc2hx {

class ExchangeArchive;

// One named body of the design. The part record holds 33 items, all present in every file; most of
// them are host attributes that are read so that the stream stays in step and held unchanged.
struct DesignPart {
  std::uint32_t partId = 0;
  PartPlacement placement;
  std::int32_t attr1 = 0;
  std::int32_t attr2 = 0;
  std::int32_t attr3 = 0;
  std::int32_t attr4 = 0;
  double attr5 = 0.0;
  std::string name = "No Name";
  std::string linkedPartRef;  // "name.position", empty or "NONE" without a link
  std::uint32_t linkedPartId = 0;
  std::int32_t attr6 = 0;
  std::int32_t attr7 = 0;
  std::int32_t attr8 = 0;
  std::int32_t attr9 = 0;
  std::int32_t attr10 = 0;
  std::int32_t attr11 = 0;
  std::int32_t attr12 = 0;
  std::int32_t attr13 = 0;
  std::int32_t attr14 = 0;
  std::uint16_t attr15 = 0xF00F;
  std::uint32_t color = 0x808080;  // 0x00BBGGRR, red in the low byte
  std::int32_t attr16 = 0;
  std::int32_t attr17 = 0;
  std::int32_t attr18 = 1;
  std::string condition = "Always";
  std::int32_t attr19 = 0;
  std::int32_t attr20 = 0;
  std::uint16_t attr21 = 0;
  std::uint16_t attr22 = 0;
  ChunkedList<DesignPoint> points;  // polygons name their vertices by position in this list
  ChunkedList<DesignPolygon> polygons;
  std::array<TextureSlot, 7> textureSlots;
  std::int32_t attr23 = 1;

  template <typename Self, typename Visit>
  static void Fields(Self& self, Visit&& visit) {
    visit("partId", self.partId);
    visit("placement", self.placement);
    visit("attr1", self.attr1);
    visit("attr2", self.attr2);
    visit("attr3", self.attr3);
    visit("attr4", self.attr4);
    visit("attr5", self.attr5);
    visit("name", self.name);
    visit("linkedPartRef", self.linkedPartRef);
    visit("linkedPartId", self.linkedPartId);
    visit("attr6", self.attr6);
    visit("attr7", self.attr7);
    visit("attr8", self.attr8);
    visit("attr9", self.attr9);
    visit("attr10", self.attr10);
    visit("attr11", self.attr11);
    visit("attr12", self.attr12);
    visit("attr13", self.attr13);
    visit("attr14", self.attr14);
    visit("attr15", self.attr15);
    visit("color", self.color);
    visit("attr16", self.attr16);
    visit("attr17", self.attr17);
    visit("attr18", self.attr18);
    visit("condition", self.condition);
    visit("attr19", self.attr19);
    visit("attr20", self.attr20);
    visit("attr21", self.attr21);
    visit("attr22", self.attr22);
    visit("points", self.points);
    visit("polygons", self.polygons);
    visit("textureSlots", self.textureSlots);
    visit("attr23", self.attr23);
  }

  void AddPoint(DesignPoint point) { points.push_back(point); }
  void AddPolygon(DesignPolygon polygon) { polygons.push_back(std::move(polygon)); }
  // The part file's polygon count and the writer's loop over the polygons both go by it.
  std::int32_t GetPolygonCount() const { return static_cast<std::int32_t>(polygons.size()); }

  // `number` counts the parts of the document from 1; it only names the part in error messages. Without
  // `holdGeometry` the points and polygons are read and checked in their place but not kept: a part that
  // no project holds costs no memory.
  void Serialize(ExchangeArchive& archive, std::int64_t number = -1, bool holdGeometry = true);
};

}  // namespace kwc2hx
