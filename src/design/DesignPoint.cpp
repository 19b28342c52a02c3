/*
 * Reads a 4-byte tag and three 8-byte doubles, the 28 bytes that DesignPart's reserve counts on.
 */
#include "design/DesignPoint.h"

#include "exchange/ExchangeArchive.h"

namespace kwc2hx {

void DesignPoint::Serialize(ExchangeArchive& archive) {
  tag = archive.ReadUInt32("tag");
  x = archive.ReadDouble("x");
  y = archive.ReadDouble("y");
  z = archive.ReadDouble("z");
}

}  // namespace kwc2hx
