#pragma once

namespace kwc2hx {

class ExchangeArchive;

// A polygon's normal, stored with its length and unit components. The vector record is 56 bytes:
// length, unitX, unitY, unitZ, x, y, z; nothing is recomputed.
struct DesignVector {
  double length = 0.0;
  double unitX = 0.0;
  double unitY = 0.0;
  double unitZ = 0.0;
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;

  template <typename Self, typename Visit>
  static void Fields(Self& self, Visit&& visit) {
    visit("length", self.length);
    visit("unitX", self.unitX);
    visit("unitY", self.unitY);
    visit("unitZ", self.unitZ);
    visit("x", self.x);
    visit("y", self.y);
    visit("z", self.z);
  }

  void Serialize(ExchangeArchive& archive);
};

}  // namespace kwc2hx
