/*
 * Reads one polygon record in stream order. The centre, normal and texture read themselves, each
 * in a scope of its own, and both lists are preceded by their count.
 */
#include "design/DesignPolygon.h"

#include "exchange/ExchangeArchive.h"

namespace kwc2hx {

void DesignPolygon::Serialize(ExchangeArchive& archive) {
  {
    ExchangeArchive::Scope scope(archive, "centre");
    centre.Serialize(archive);
  }
  polyAttr1 = archive.ReadWord("polyAttr1");
  color = archive.ReadUInt32("color");
  polyAttr2 = archive.ReadUInt32("polyAttr2");
  centreDistance = archive.ReadDouble("centreDistance");
  polyAttr3 = archive.ReadUInt32("polyAttr3");
  polyAttr4 = archive.ReadUInt32("polyAttr4");

  const std::int32_t vertexCount = archive.ReadCount("vertexIndices count");
  // Bounded by the file at 4 bytes an index, so a count that is far too large does not claim
  // memory for itself.
  vertexIndices.reserve(archive.ReserveBound(vertexCount, 4));
  for (std::int32_t i = 0; i < vertexCount; ++i) vertexIndices.push_back(archive.ReadUInt32("vertexIndices"));

  polyAttr5 = archive.ReadUInt32("polyAttr5");
  {
    ExchangeArchive::Scope scope(archive, "normal");
    normal.Serialize(archive);
  }
  {
    ExchangeArchive::Scope scope(archive, "texture");
    texture.Serialize(archive);
  }

  const std::uint32_t packed = archive.ReadUInt32("polyAttr6, polyAttr7");
  polyAttr6 = packed & 0xFFFFu;
  // Narrowed to 16 signed bits before it widens, to keep the sign: 0xFFFF0001 gives polyAttr6 = 1
  // and polyAttr7 = -1.
  polyAttr7 = static_cast<std::int16_t>(static_cast<std::uint16_t>(packed >> 16));

  const std::int32_t entryCount = archive.ReadCount("polyEntries count");
  polyEntries.reserve(archive.ReserveBound(entryCount, 8));
  for (std::int32_t i = 0; i < entryCount; ++i) {
    // Filled in place; the reference is done with before the next emplace_back could move the
    // list.
    std::array<std::uint8_t, 8>& entry = polyEntries.emplace_back();
    archive.ReadBlock(entry.data(), entry.size(), "polyEntries");
  }

  polyAttr8 = archive.ReadUInt32("polyAttr8");
}

}  // namespace kwc2hx
