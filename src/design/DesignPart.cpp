#include "design/DesignPart.h"

#include "exchange/ExchangeArchive.h"

namespace kwc2hx {

void DesignPart::Serialize(ExchangeArchive& archive, std::int64_t number) {
  ExchangeArchive::Scope scope(archive, "part", number);
  partId = archive.ReadUInt32("part number");
  placement.Serialize(archive);
  attr1 = archive.ReadInt32("part attributes");
  attr2 = archive.ReadInt32("part attributes");
  attr3 = archive.ReadInt32("part attributes");
  attr4 = archive.ReadInt32("part attributes");
  attr5 = archive.ReadDouble("part attributes");
  name = archive.ReadText("part name");
  scope.SetName(&name);
  linkedPartRef = archive.ReadText("link reference");
  linkedPartId = archive.ReadUInt32("linked part number");
  attr6 = archive.ReadInt32("part attributes");
  attr7 = archive.ReadInt32("part attributes");
  attr8 = archive.ReadInt32("part attributes");
  attr9 = archive.ReadInt32("part attributes");
  attr10 = archive.ReadInt32("part attributes");
  attr11 = archive.ReadInt32("part attributes");
  attr12 = archive.ReadInt32("part attributes");
  attr13 = archive.ReadInt32("part attributes");
  attr14 = archive.ReadInt32("part attributes");
  attr15 = archive.ReadWord("part attributes");
  color = archive.ReadUInt32("part colour");
  attr16 = archive.ReadInt32("part attributes");
  attr17 = archive.ReadInt32("part attributes");
  attr18 = archive.ReadInt32("part attributes");
  condition = archive.ReadText("condition");
  attr19 = archive.ReadInt32("part attributes");
  attr20 = archive.ReadInt32("part attributes");
  attr21 = archive.ReadWord("part attributes");
  attr22 = archive.ReadWord("part attributes");

  const std::int32_t pointCount = archive.ReadCount("point count");
  points.reserve(archive.ReserveBound(pointCount, 28));
  for (std::int32_t i = 0; i < pointCount; ++i) {
    ExchangeArchive::Scope pointScope(archive, "point", i);
    DesignPoint point;
    point.Serialize(archive);
    AddPoint(point);
  }

  const std::int32_t polygonCount = archive.ReadCount("polygon count");
  for (std::int32_t i = 0; i < polygonCount; ++i) {
    ExchangeArchive::Scope polygonScope(archive, "polygon", i);
    DesignPolygon polygon;
    polygon.Serialize(archive);
    AddPolygon(std::move(polygon));
  }

  for (std::size_t i = 0; i < textureSlots.size(); ++i) {
    ExchangeArchive::Scope slotScope(archive, "texture slot", static_cast<std::int64_t>(i + 1));
    textureSlots[i].Serialize(archive);
  }
  attr23 = archive.ReadInt32("part attributes");
}

}  // namespace kwc2hx
