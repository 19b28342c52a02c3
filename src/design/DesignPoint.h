#pragma once

#include <cstdint>

namespace kwc2hx {

class ExchangeArchive;

// A point of the design: every vertex, every polygon's centre, a part's position.
// The point record is 28 bytes: tag, x, y, z.
struct DesignPoint {
  std::uint32_t tag = 0;  // held as read, never interpreted
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;

  // Sets the coordinates and keeps the tag.
  void Set(double newX, double newY, double newZ) {
    x = newX;
    y = newY;
    z = newZ;
  }

  void Serialize(ExchangeArchive& archive);
};

}  // namespace kwc2hx
