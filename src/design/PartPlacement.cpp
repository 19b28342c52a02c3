#include "design/PartPlacement.h"

#include "exchange/ExchangeArchive.h"

namespace kwc2hx {

void PartPlacement::Serialize(ExchangeArchive& archive) {
  ExchangeArchive::Scope scope(archive, "placement");
  position.x = archive.ReadDouble("position x");
  position.y = archive.ReadDouble("position y");
  position.z = archive.ReadDouble("position z");
  for (double& value : extra) value = archive.ReadDouble("placement values");
}

}  // namespace kwc2hx
