#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "design/DesignPart.h"

namespace kwc2hx {

class ExchangeArchive;

// The root of the design: a region and a reference point as angle texts, host values, the host's
// part counter and the parts in record order.
struct DesignDocument {
  std::uint32_t nextPartId = 0;
  std::int32_t docAttr5 = 1;
  std::uint16_t docAttr1 = 7;
  std::uint16_t docAttr3 = 32;
  std::int32_t docAttr2 = 0;
  std::vector<DesignPart> parts;
  std::int32_t docAttr4 = 0;
  std::string boundNorth = "42:30:00.0000";
  std::string boundSouth = "41:30:00.0000";
  std::string boundEast = "-86:30:00.0000";
  std::string boundWest = "-88:30:00.0000";
  std::string referenceLatitude = "41:51:25.8498";
  std::string referenceLongitude = "-87:36:30.3435";
  double referenceAltitude = 181.66;

  void Serialize(ExchangeArchive& archive);
};

}  // namespace kwc2hx
