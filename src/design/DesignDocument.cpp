/*
 * Reads the document's own values, then its parts one by one, straight from the archive. The order
 * of the reads is the order of the record, so moving one would give every later field the wrong
 * bytes.
 */
#include "design/DesignDocument.h"

#include "exchange/ExchangeArchive.h"

namespace kwc2hx {

void DesignDocument::Serialize(ExchangeArchive& archive, std::size_t partsHeldWhole) {
  std::int32_t partCount = 0;
  {
    // Closed before the loop below, so the parts are not read inside the "document" scope.
    ExchangeArchive::Scope scope(archive, "document");
    docAttr1 = archive.ReadWord("docAttr1");
    boundNorth = archive.ReadText("boundNorth");
    boundSouth = archive.ReadText("boundSouth");
    boundWest = archive.ReadText("boundWest");
    boundEast = archive.ReadText("boundEast");
    docAttr2 = archive.ReadInt32("docAttr2");
    referenceLatitude = archive.ReadText("referenceLatitude");
    referenceLongitude = archive.ReadText("referenceLongitude");
    referenceAltitude = archive.ReadDouble("referenceAltitude");
    docAttr3 = archive.ReadWord("docAttr3");
    docAttr4 = archive.ReadInt32("docAttr4");
    nextPartId = archive.ReadUInt32("nextPartId");
    docAttr5 = archive.ReadInt32("docAttr5");

    partCount = archive.ReadCount("parts count");
  }
  for (std::int32_t i = 0; i < partCount; ++i) {
    // A part that ends early is not appended; the parts before it stay.
    DesignPart part;
    // The number counts from 1, the limit from index 0: with partsHeldWhole at 2, parts 1 and 2
    // keep their geometry and part 3 does not.
    part.Serialize(archive, static_cast<std::int64_t>(i) + 1, static_cast<std::size_t>(i) < partsHeldWhole);
    parts.push_back(std::move(part));
  }
}

}  // namespace kwc2hx
