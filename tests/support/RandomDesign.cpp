#include "support/RandomDesign.h"

#include <array>
#include <bit>
#include <limits>
#include <utility>

namespace kwc2hx::test {
namespace {

constexpr std::array<std::pair<std::int32_t, std::int32_t>, 16> kVersions = {{
    {0, 80},
    {0, 81},
    {0, 87},
    {0, 88},
    {0, 93},
    {0, 94},
    {0, 990},
    {0, 991},
    {1, 0},
    {1, 2},
    {1, 3},
    {1, 41},
    {2, 0},
    {2, 5},
    {-1, 100},
    {0, -5},
}};

}  // namespace

int RandomDesign::Between(int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(engine_);
}

std::uint16_t RandomDesign::Word() {
  return static_cast<std::uint16_t>(engine_());
}

std::uint32_t RandomDesign::Word32() {
  // Small values and the edges of the range turn up more often than a uniform draw would give them.
  switch (Between(0, 5)) {
    case 0:
      return static_cast<std::uint32_t>(Between(0, 3));
    case 1:
      return std::array<std::uint32_t, 4>{0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 0xFFFF0000u}[Between(0, 3)];
    default:
      return static_cast<std::uint32_t>(engine_());
  }
}

double RandomDesign::Real() {
  if (!limits_.specialReals) return std::uniform_real_distribution<double>(-500.0, 500.0)(engine_);
  switch (Between(0, 9)) {
    case 0: {
      std::array<double, 10> special = {
          0.0,
          -0.0,
          std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity(),
          std::numeric_limits<double>::quiet_NaN(),
          -std::numeric_limits<double>::quiet_NaN(),
          std::numeric_limits<double>::denorm_min(),
          -std::numeric_limits<double>::max(),
          std::numeric_limits<double>::min(),
          std::bit_cast<double>(0x7FF8DEADBEEF0001ull),  // a quiet NaN with a payload
      };
      return special[static_cast<std::size_t>(Between(0, 9))];
    }
    case 1: {
      // Any bit pattern at all; a signalling NaN is quieted unless asked for.
      std::uint64_t bits = engine_();
      if (!limits_.signalingNans && (bits & 0x7FF0000000000000ull) == 0x7FF0000000000000ull &&
          (bits & 0x000FFFFFFFFFFFFFull) != 0) {
        bits |= 0x0008000000000000ull;
      }
      return std::bit_cast<double>(bits);
    }
    case 2:
      return static_cast<double>(Between(-100, 100));
    default:
      return std::uniform_real_distribution<double>(-500.0, 500.0)(engine_);
  }
}

std::string RandomDesign::Text() {
  int length = Between(0, limits_.maxTextLength);
  if (Between(0, 19) == 0) length = Between(255, 300);  // needs the 16-bit length form
  std::string text;
  for (int i = 0; i < length; ++i) text.push_back(static_cast<char>(Between(0, 255)));
  return text;
}

DesignPoint RandomDesign::Point() {
  DesignPoint point;
  point.tag = Word32();
  point.x = Real();
  point.y = Real();
  point.z = Real();
  return point;
}

TextureSlot RandomDesign::Slot() {
  TextureSlot slot;
  slot.flags = Word();
  slot.slotAttr6 = Word32();
  slot.slotAttr4 = Word();
  for (std::int32_t& value : slot.rect) value = static_cast<std::int32_t>(Word32());
  slot.slotAttr3 = Word32();
  for (std::int32_t& value : slot.imageSize) value = static_cast<std::int32_t>(Word32());
  slot.slotAttr1 = Word32();
  slot.textureName = Text();
  for (std::uint16_t& word : slot.slotAttr5) word = Word();
  slot.slotAttr2 = Word();
  return slot;
}

DesignPolygon RandomDesign::Polygon(std::size_t pointCount) {
  DesignPolygon polygon;
  polygon.texture = Slot();
  polygon.centre = Point();
  polygon.centreDistance = Real();
  polygon.polyAttr4 = Word32();
  polygon.polyAttr3 = Word32();
  polygon.polyAttr8 = Word32();
  polygon.polyAttr1 = Word();
  polygon.color = Word32();
  polygon.polyAttr2 = Word32();
  polygon.polyAttr5 = Word32();
  polygon.normal.length = Real();
  polygon.normal.unitX = Real();
  polygon.normal.unitY = Real();
  polygon.normal.unitZ = Real();
  polygon.normal.x = Real();
  polygon.normal.y = Real();
  polygon.normal.z = Real();
  const int vertices = pointCount > 0 || !limits_.validIndices ? Between(0, limits_.maxVertices) : 0;
  for (int i = 0; i < vertices; ++i) {
    if (limits_.validIndices) {
      polygon.vertexIndices.push_back(
          static_cast<std::uint32_t>(Between(0, static_cast<int>(pointCount) - 1)));
    } else {
      polygon.vertexIndices.push_back(Word32());
    }
  }
  polygon.polyAttr6 = Word();
  polygon.polyAttr7 = static_cast<std::int16_t>(Word());
  const int entries = Between(0, limits_.maxEntries);
  for (int i = 0; i < entries; ++i) {
    std::array<std::uint8_t, 8> entry;
    for (std::uint8_t& byte : entry) byte = static_cast<std::uint8_t>(Between(0, 255));
    polygon.polyEntries.push_back(entry);
  }
  return polygon;
}

DesignPart RandomDesign::Part() {
  DesignPart part;
  part.partId = Word32();
  part.linkedPartId = Word32();
  for (std::int32_t* attr :
       {&part.attr1, &part.attr2, &part.attr3, &part.attr4, &part.attr6, &part.attr7, &part.attr8,
        &part.attr9, &part.attr10, &part.attr11, &part.attr12, &part.attr13, &part.attr14, &part.attr16,
        &part.attr17, &part.attr18, &part.attr19, &part.attr20, &part.attr23}) {
    *attr = static_cast<std::int32_t>(Word32());
  }
  part.attr15 = Word();
  part.attr21 = Word();
  part.attr22 = Word();
  part.attr5 = Real();
  part.color = Word32();
  part.condition = Text();
  part.name = Text();
  part.linkedPartRef = Text();
  part.placement.position.x = Real();
  part.placement.position.y = Real();
  part.placement.position.z = Real();
  for (double& value : part.placement.extra) value = Real();
  const int points = Between(0, limits_.maxPoints);
  for (int i = 0; i < points; ++i) part.points.push_back(Point());
  const int polygons = Between(0, limits_.maxPolygons);
  for (int i = 0; i < polygons; ++i) part.polygons.push_back(Polygon(part.points.size()));
  for (TextureSlot& slot : part.textureSlots) slot = Slot();
  return part;
}

DesignDocument RandomDesign::Document() {
  DesignDocument document;
  document.nextPartId = Word32();
  document.docAttr5 = static_cast<std::int32_t>(Word32());
  document.docAttr1 = Word();
  document.docAttr3 = Word();
  document.docAttr2 = static_cast<std::int32_t>(Word32());
  document.docAttr4 = static_cast<std::int32_t>(Word32());
  document.boundNorth = Text();
  document.boundSouth = Text();
  document.boundEast = Text();
  document.boundWest = Text();
  document.referenceLatitude = Text();
  document.referenceLongitude = Text();
  document.referenceAltitude = Real();
  const int parts = Between(0, limits_.maxParts);
  for (int i = 0; i < parts; ++i) document.parts.push_back(Part());
  return document;
}

SceneSettings RandomDesign::Scene() {
  if (Between(0, 3) == 0) return Scene(Between(-3, 5), static_cast<std::int32_t>(Word32()));
  const auto& version =
      kVersions[static_cast<std::size_t>(Between(0, static_cast<int>(kVersions.size()) - 1))];
  return Scene(version.first, version.second);
}

SceneSettings RandomDesign::Scene(std::int32_t major, std::int32_t minor) {
  SceneSettings scene;
  scene.formatMajor = major;
  scene.formatMinor = minor;
  scene.sceneText1 = Text();
  scene.sceneText2 = Text();
  scene.sceneText3 = Text();
  scene.sceneText4 = Text();
  scene.sceneValue = Real();
  scene.sceneFlag = Word32();
  scene.sceneText5 = Text();
  for (SceneEntry& entry : scene.sceneEntries) {
    entry.entryWord = Word32();
    entry.entryPoint = Point();
    entry.entryText = Text();
    entry.entryValue = Real();
  }
  return scene;
}

}  // namespace kwc2hx::test
