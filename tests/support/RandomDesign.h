#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "design/DesignDocument.h"
#include "design/SceneSettings.h"

namespace kwc2hx::test {

struct RandomDesignLimits {
  int maxParts = 4;
  int maxPoints = 12;
  int maxPolygons = 8;
  int maxVertices = 6;
  int maxEntries = 3;
  int maxTextLength = 24;  // besides the occasional text of 255 bytes or more
  // Doubles include NaN (any payload), infinities, -0.0, subnormals and arbitrary bit patterns.
  // Off: finite values of moderate size only, for code that prints coordinates.
  bool specialReals = true;
  // Signalling NaNs survive only where doubles never pass through the x87 unit (not on 32-bit x86).
  bool signalingNans = true;
  // Vertex indices below the part's point count; off, some index anywhere in 32 bits.
  bool validIndices = true;
};

// A random design: every field of every record random, texts of every byte (NUL included) and of
// varying length, lists of varying length including empty ones. The same seed gives the same design.
class RandomDesign {
 public:
  explicit RandomDesign(std::uint64_t seed, RandomDesignLimits limits = {})
      : engine_(seed), limits_(limits) {}

  DesignDocument Document();
  // Header values and scene entries for a version chosen among the header's thresholds and beyond.
  SceneSettings Scene();
  SceneSettings Scene(std::int32_t major, std::int32_t minor);

  DesignPart Part();
  DesignPolygon Polygon(std::size_t pointCount);
  DesignPoint Point();
  TextureSlot Slot();

  std::uint16_t Word();
  std::uint32_t Word32();
  double Real();
  std::string Text();
  int Between(int low, int high);  // low..high, both included

  std::mt19937_64& Engine() { return engine_; }

 private:
  std::mt19937_64 engine_;
  RandomDesignLimits limits_;
};

}  // namespace kwc2hx::test
