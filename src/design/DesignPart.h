#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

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
  std::uint32_t linkedPartId = 0;
  std::int32_t attr18 = 1;
  std::int32_t attr17 = 0;
  std::int32_t attr16 = 0;
  std::uint16_t attr15 = 0xF00F;
  std::uint32_t color = 0x808080;  // 0x00BBGGRR, red in the low byte
  std::int32_t attr14 = 0;
  std::int32_t attr23 = 1;
  std::string condition = "Always";
  std::uint16_t attr22 = 0;
  std::uint16_t attr21 = 0;
  std::int32_t attr20 = 0;
  std::int32_t attr19 = 0;
  std::int32_t attr13 = 0;
  std::int32_t attr12 = 0;
  std::int32_t attr11 = 0;
  std::string name = "No Name";
  std::string linkedPartRef;  // "name.position", empty or "NONE" without a link
  std::int32_t attr2 = 0;
  std::int32_t attr1 = 0;
  std::int32_t attr4 = 0;
  std::int32_t attr3 = 0;
  std::int32_t attr9 = 0;
  std::int32_t attr10 = 0;
  std::int32_t attr6 = 0;
  std::int32_t attr8 = 0;
  std::int32_t attr7 = 0;
  PartPlacement placement;
  std::vector<DesignPolygon> polygons;
  std::vector<DesignPoint> points;  // polygons name their vertices by position in this list
  std::array<TextureSlot, 7> textureSlots;
  double attr5 = 0.0;

  void AddPoint(DesignPoint point) { points.push_back(point); }
  void AddPolygon(DesignPolygon polygon) { polygons.push_back(std::move(polygon)); }
  std::int32_t GetPolygonCount() const { return static_cast<std::int32_t>(polygons.size()); }

  // `number` counts the parts of the document from 1; it only names the part in error messages.
  void Serialize(ExchangeArchive& archive, std::int64_t number = -1);
};

}  // namespace kwc2hx
