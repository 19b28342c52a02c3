#include "design/DesignPoint.h"

#include "exchange/ExchangeArchive.h"

namespace kwc2hx {

void DesignPoint::Serialize(ExchangeArchive& archive) {
  tag = archive.ReadUInt32("point tag");
  x = archive.ReadDouble("point x");
  y = archive.ReadDouble("point y");
  z = archive.ReadDouble("point z");
}

}  // namespace kwc2hx
