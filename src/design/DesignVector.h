#pragma once

namespace kwc2hx {

class ExchangeArchive;

// A polygon's normal, stored with its length and unit components. The vector record is 56 bytes:
// length, unitX, unitY, unitZ, x, y, z; nothing is recomputed.
struct DesignVector {
  double unitX = 0.0;
  double unitY = 0.0;
  double unitZ = 0.0;
  double length = 0.0;
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;

  void Serialize(ExchangeArchive& archive);
};

}  // namespace kwc2hx
