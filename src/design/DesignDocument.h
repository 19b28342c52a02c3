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
  static constexpr std::size_t kAllParts = static_cast<std::size_t>(-1);

  std::uint16_t docAttr1 = 7;
  std::string boundNorth = "42:30:00.0000";
  std::string boundSouth = "41:30:00.0000";
  std::string boundWest = "-88:30:00.0000";  // west comes before east in the record
  std::string boundEast = "-86:30:00.0000";
  std::int32_t docAttr2 = 0;
  std::string referenceLatitude = "41:51:25.8498";
  std::string referenceLongitude = "-87:36:30.3435";
  double referenceAltitude = 181.66;
  std::uint16_t docAttr3 = 32;
  std::int32_t docAttr4 = 0;
  std::uint32_t nextPartId = 0;
  std::int32_t docAttr5 = 1;
  std::vector<DesignPart> parts;

  template <typename Self, typename Visit>
  static void Fields(Self& self, Visit&& visit) {
    visit("docAttr1", self.docAttr1);
    visit("boundNorth", self.boundNorth);
    visit("boundSouth", self.boundSouth);
    visit("boundWest", self.boundWest);
    visit("boundEast", self.boundEast);
    visit("docAttr2", self.docAttr2);
    visit("referenceLatitude", self.referenceLatitude);
    visit("referenceLongitude", self.referenceLongitude);
    visit("referenceAltitude", self.referenceAltitude);
    visit("docAttr3", self.docAttr3);
    visit("docAttr4", self.docAttr4);
    visit("nextPartId", self.nextPartId);
    visit("docAttr5", self.docAttr5);
    visit("parts", self.parts);
  }

  // Parts after the first `partsHeldWhole` keep their own values but not their points and polygons.
  void Serialize(ExchangeArchive& archive, std::size_t partsHeldWhole = kAllParts);
};

}  // namespace kwc2hx
