/*
 * Reads seven doubles in record order; the length and unit values are taken as stored, not worked
 * out from x, y and z.
 */
#include "design/DesignVector.h"

#include "exchange/ExchangeArchive.h"

namespace kwc2hx {

void DesignVector::Serialize(ExchangeArchive& archive) {
  length = archive.ReadDouble("length");
  unitX = archive.ReadDouble("unitX");
  unitY = archive.ReadDouble("unitY");
  unitZ = archive.ReadDouble("unitZ");
  x = archive.ReadDouble("x");
  y = archive.ReadDouble("y");
  z = archive.ReadDouble("z");
}

}  // namespace kwc2hx
