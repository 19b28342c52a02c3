#include "design/DesignPart.h"

#include "exchange/ExchangeArchive.h"

namespace kwc2hx {

namespace {

// A polygon record without vertices or entries and with an empty texture name.
constexpr std::size_t kSmallestPolygonRecord = 178;

}  // namespace

void DesignPart::Serialize(ExchangeArchive& archive, std::int64_t number, bool holdGeometry) {
  ExchangeArchive::Scope scope(archive, "part", number);
  partId = archive.ReadUInt32("partId");
  {
    ExchangeArchive::Scope placementScope(archive, "placement");
    placement.Serialize(archive);
  }
  attr1 = archive.ReadInt32("attr1");
  attr2 = archive.ReadInt32("attr2");
  attr3 = archive.ReadInt32("attr3");
  attr4 = archive.ReadInt32("attr4");
  attr5 = archive.ReadDouble("attr5");
  name = archive.ReadText("name");
  scope.SetName(&name);
  linkedPartRef = archive.ReadText("linkedPartRef");
  linkedPartId = archive.ReadUInt32("linkedPartId");
  attr6 = archive.ReadInt32("attr6");
  attr7 = archive.ReadInt32("attr7");
  attr8 = archive.ReadInt32("attr8");
  attr9 = archive.ReadInt32("attr9");
  attr10 = archive.ReadInt32("attr10");
  attr11 = archive.ReadInt32("attr11");
  attr12 = archive.ReadInt32("attr12");
  attr13 = archive.ReadInt32("attr13");
  attr14 = archive.ReadInt32("attr14");
  attr15 = archive.ReadWord("attr15");
  color = archive.ReadUInt32("color");
  attr16 = archive.ReadInt32("attr16");
  attr17 = archive.ReadInt32("attr17");
  attr18 = archive.ReadInt32("attr18");
  condition = archive.ReadText("condition");
  attr19 = archive.ReadInt32("attr19");
  attr20 = archive.ReadInt32("attr20");
  attr21 = archive.ReadWord("attr21");
  attr22 = archive.ReadWord("attr22");

  const std::int32_t pointCount = archive.ReadCount("points count");
  if (holdGeometry) points.reserve(archive.ReserveBound(pointCount, 28));
  for (std::int32_t i = 0; i < pointCount; ++i) {
    ExchangeArchive::Scope pointScope(archive, "point", i);
    DesignPoint point;
    point.Serialize(archive);
    if (holdGeometry) AddPoint(point);
  }

  // Reserved at once, bounded by what the rest of the file could hold: a list that grew by doubling
  // would need half as much again while it moves, which the 32-bit plug-in does not have for big parts.
  const std::int32_t polygonCount = archive.ReadCount("polygons count");
  if (holdGeometry) polygons.reserve(archive.ReserveBound(polygonCount, kSmallestPolygonRecord));
  for (std::int32_t i = 0; i < polygonCount; ++i) {
    ExchangeArchive::Scope polygonScope(archive, "polygon", i);
    DesignPolygon polygon;
    polygon.Serialize(archive);
    if (holdGeometry) AddPolygon(std::move(polygon));
  }

  for (std::size_t i = 0; i < textureSlots.size(); ++i) {
    ExchangeArchive::Scope slotScope(archive, "texture slot", static_cast<std::int64_t>(i + 1));
    textureSlots[i].Serialize(archive);
  }
  attr23 = archive.ReadInt32("attr23");
}

}  // namespace kwc2hx
