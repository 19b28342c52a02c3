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

  template <typename Self, typename Visit>
  static void Fields(Self& self, Visit&& visit) {
    visit("tag", self.tag);
    visit("x", self.x);
    visit("y", self.y);
    visit("z", self.z);
  }

  // Sets the coordinates and keeps the tag.
  void Set(double newX, double newY, double newZ) {
    x = newX;
    y = newY;
    z = newZ;
  }

  void Serialize(ExchangeArchive& archive);
};

}  // namespace kwc2hx
