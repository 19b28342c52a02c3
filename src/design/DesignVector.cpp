#include "design/DesignVector.h"

#include "exchange/ExchangeArchive.h"

namespace kwc2hx {

void DesignVector::Serialize(ExchangeArchive& archive) {
  length = archive.ReadDouble("normal length");
  unitX = archive.ReadDouble("normal unitX");
  unitY = archive.ReadDouble("normal unitY");
  unitZ = archive.ReadDouble("normal unitZ");
  x = archive.ReadDouble("normal x");
  y = archive.ReadDouble("normal y");
  z = archive.ReadDouble("normal z");
}

}  // namespace kwc2hx
