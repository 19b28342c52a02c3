#pragma once

#include <array>

#include "design/DesignPoint.h"
#include "design/FieldForm.h"

namespace kwc2hx {

class ExchangeArchive;

// Where a part sits. The placement record is 48 bytes: the position's x, y, z, then three values
// that are held but not interpreted. The position's tag is not in the record and stays 0.
struct PartPlacement {
  DesignPoint position;
  std::array<double, 3> extra{0.0, 0.0, 0.0};

  template <typename Self, typename Visit>
  static void Fields(Self& self, Visit&& visit) {
    visit("position", self.position, FieldForm::kWithoutTag);
    visit("extra", self.extra);
  }

  void Serialize(ExchangeArchive& archive);
};

}  // namespace kwc2hx
