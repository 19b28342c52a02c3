#include "design/DesignDocument.h"

#include "exchange/ExchangeArchive.h"

namespace kwc2hx {

void DesignDocument::Serialize(ExchangeArchive& archive) {
  std::int32_t partCount = 0;
  {
    ExchangeArchive::Scope scope(archive, "document");
    docAttr1 = archive.ReadWord("document values");
    boundNorth = archive.ReadText("north bound");
    boundSouth = archive.ReadText("south bound");
    // West comes before east in the record, the other way round from the fields.
    boundWest = archive.ReadText("west bound");
    boundEast = archive.ReadText("east bound");
    docAttr2 = archive.ReadInt32("document values");
    referenceLatitude = archive.ReadText("reference latitude");
    referenceLongitude = archive.ReadText("reference longitude");
    referenceAltitude = archive.ReadDouble("reference altitude");
    docAttr3 = archive.ReadWord("document values");
    docAttr4 = archive.ReadInt32("document values");
    nextPartId = archive.ReadUInt32("part counter");
    docAttr5 = archive.ReadInt32("document values");

    partCount = archive.ReadCount("part count");
  }
  for (std::int32_t i = 0; i < partCount; ++i) {
    // A part that ends early is not appended; the parts before it stay.
    DesignPart part;
    part.Serialize(archive, static_cast<std::int64_t>(i) + 1);
    parts.push_back(std::move(part));
  }
}

}  // namespace kwc2hx
