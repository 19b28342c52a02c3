#include "design/DesignPolygon.h"

#include "exchange/ExchangeArchive.h"

namespace kwc2hx {

void DesignPolygon::Serialize(ExchangeArchive& archive) {
  {
    ExchangeArchive::Scope scope(archive, "centre");
    centre.Serialize(archive);
  }
  polyAttr1 = archive.ReadWord("polygon values");
  color = archive.ReadUInt32("polygon colour");
  polyAttr2 = archive.ReadUInt32("polygon values");
  centreDistance = archive.ReadDouble("centre distance");
  polyAttr3 = archive.ReadUInt32("polygon values");
  polyAttr4 = archive.ReadUInt32("polygon values");

  const std::int32_t vertexCount = archive.ReadCount("vertex count");
  vertexIndices.reserve(archive.ReserveBound(vertexCount, 4));
  for (std::int32_t i = 0; i < vertexCount; ++i)
    vertexIndices.push_back(archive.ReadUInt32("vertex indices"));

  polyAttr5 = archive.ReadUInt32("polygon values");
  normal.Serialize(archive);
  {
    ExchangeArchive::Scope scope(archive, "texture");
    texture.Serialize(archive);
  }

  const std::uint32_t packed = archive.ReadUInt32("polygon values");
  polyAttr6 = packed & 0xFFFFu;
  polyAttr7 = static_cast<std::int16_t>(static_cast<std::uint16_t>(packed >> 16));

  const std::int32_t entryCount = archive.ReadCount("entry count");
  polyEntries.reserve(archive.ReserveBound(entryCount, 8));
  for (std::int32_t i = 0; i < entryCount; ++i) {
    std::array<std::uint8_t, 8>& entry = polyEntries.emplace_back();
    archive.ReadBlock(entry.data(), entry.size(), "polygon entries");
  }

  polyAttr8 = archive.ReadUInt32("polygon values");
}

}  // namespace kwc2hx
