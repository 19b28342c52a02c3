/*
 * Reads six doubles in record order, the position inside its own scope so that errors name it,
 * then the extras.
 */
#include "design/PartPlacement.h"

#include "exchange/ExchangeArchive.h"

namespace kwc2hx {

void PartPlacement::Serialize(ExchangeArchive& archive) {
  {
    ExchangeArchive::Scope scope(archive, "position");
    position.x = archive.ReadDouble("x");
    position.y = archive.ReadDouble("y");
    position.z = archive.ReadDouble("z");
  }
  for (double& value : extra) value = archive.ReadDouble("extra");
}

}  // namespace kwc2hx
