#include "support/DesignListing.h"

#include <bit>
#include <cstdint>
#include <cstdio>

namespace kwc2hx::test {
namespace {

class Lister {
 public:
  explicit Lister(std::vector<std::string>& lines) : lines_(lines) {}

  void Add(const std::string& path, const std::string& value) { lines_.push_back(path + " = " + value); }
  void Number(const std::string& path, std::int64_t value) { Add(path, std::to_string(value)); }
  void Real(const std::string& path, double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g (0x%016llx)", value,
                  static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(value)));
    Add(path, text);
  }
  void Text(const std::string& path, const std::string& value) {
    std::string shown = "\"";
    for (const char c : value) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte >= 0x20 && byte < 0x7F && byte != '\\' && byte != '"') {
        shown.push_back(c);
      } else {
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\x%02x", byte);
        shown += escape;
      }
    }
    Add(path, shown + "\"");
  }

  void Point(const std::string& path, const DesignPoint& point) {
    Number(path + ".tag", point.tag);
    Real(path + ".x", point.x);
    Real(path + ".y", point.y);
    Real(path + ".z", point.z);
  }

  void Slot(const std::string& path, const TextureSlot& slot) {
    for (std::size_t i = 0; i < slot.rect.size(); ++i)
      Number(path + ".rect[" + std::to_string(i) + "]", slot.rect[i]);
    Text(path + ".textureName", slot.textureName);
    Number(path + ".slotAttr1", slot.slotAttr1);
    Number(path + ".slotAttr2", slot.slotAttr2);
    Number(path + ".slotAttr3", slot.slotAttr3);
    for (std::size_t i = 0; i < slot.imageSize.size(); ++i) {
      Number(path + ".imageSize[" + std::to_string(i) + "]", slot.imageSize[i]);
    }
    Number(path + ".slotAttr4", slot.slotAttr4);
    for (std::size_t i = 0; i < slot.slotAttr5.size(); ++i) {
      Number(path + ".slotAttr5[" + std::to_string(i) + "]", slot.slotAttr5[i]);
    }
    Number(path + ".slotAttr6", slot.slotAttr6);
    Number(path + ".flags", slot.flags);
  }

  void Polygon(const std::string& path, const DesignPolygon& polygon) {
    Point(path + ".centre", polygon.centre);
    Number(path + ".polyAttr1", polygon.polyAttr1);
    Number(path + ".color", polygon.color);
    Number(path + ".polyAttr2", polygon.polyAttr2);
    Real(path + ".centreDistance", polygon.centreDistance);
    Number(path + ".polyAttr3", polygon.polyAttr3);
    Number(path + ".polyAttr4", polygon.polyAttr4);
    Number(path + ".vertexIndices.size", static_cast<std::int64_t>(polygon.vertexIndices.size()));
    for (std::size_t i = 0; i < polygon.vertexIndices.size(); ++i) {
      Number(path + ".vertexIndices[" + std::to_string(i) + "]", polygon.vertexIndices[i]);
    }
    Number(path + ".polyAttr5", polygon.polyAttr5);
    const DesignVector& normal = polygon.normal;
    Real(path + ".normal.length", normal.length);
    Real(path + ".normal.unitX", normal.unitX);
    Real(path + ".normal.unitY", normal.unitY);
    Real(path + ".normal.unitZ", normal.unitZ);
    Real(path + ".normal.x", normal.x);
    Real(path + ".normal.y", normal.y);
    Real(path + ".normal.z", normal.z);
    Slot(path + ".texture", polygon.texture);
    Number(path + ".polyAttr6", polygon.polyAttr6);
    Number(path + ".polyAttr7", polygon.polyAttr7);
    Number(path + ".polyEntries.size", static_cast<std::int64_t>(polygon.polyEntries.size()));
    for (std::size_t i = 0; i < polygon.polyEntries.size(); ++i) {
      std::string hex;
      for (const std::uint8_t byte : polygon.polyEntries[i]) {
        char digits[4];
        std::snprintf(digits, sizeof digits, "%02x", byte);
        hex += digits;
      }
      Add(path + ".polyEntries[" + std::to_string(i) + "]", hex);
    }
    Number(path + ".polyAttr8", polygon.polyAttr8);
  }

  void Part(const std::string& path, const DesignPart& part) {
    Number(path + ".partId", part.partId);
    Point(path + ".placement.position", part.placement.position);
    for (std::size_t i = 0; i < part.placement.extra.size(); ++i) {
      Real(path + ".placement.extra[" + std::to_string(i) + "]", part.placement.extra[i]);
    }
    Number(path + ".attr1", part.attr1);
    Number(path + ".attr2", part.attr2);
    Number(path + ".attr3", part.attr3);
    Number(path + ".attr4", part.attr4);
    Real(path + ".attr5", part.attr5);
    Text(path + ".name", part.name);
    Text(path + ".linkedPartRef", part.linkedPartRef);
    Number(path + ".linkedPartId", part.linkedPartId);
    Number(path + ".attr6", part.attr6);
    Number(path + ".attr7", part.attr7);
    Number(path + ".attr8", part.attr8);
    Number(path + ".attr9", part.attr9);
    Number(path + ".attr10", part.attr10);
    Number(path + ".attr11", part.attr11);
    Number(path + ".attr12", part.attr12);
    Number(path + ".attr13", part.attr13);
    Number(path + ".attr14", part.attr14);
    Number(path + ".attr15", part.attr15);
    Number(path + ".color", part.color);
    Number(path + ".attr16", part.attr16);
    Number(path + ".attr17", part.attr17);
    Number(path + ".attr18", part.attr18);
    Text(path + ".condition", part.condition);
    Number(path + ".attr19", part.attr19);
    Number(path + ".attr20", part.attr20);
    Number(path + ".attr21", part.attr21);
    Number(path + ".attr22", part.attr22);
    Number(path + ".points.size", static_cast<std::int64_t>(part.points.size()));
    for (std::size_t i = 0; i < part.points.size(); ++i)
      Point(path + ".points[" + std::to_string(i) + "]", part.points[i]);
    Number(path + ".polygons.size", static_cast<std::int64_t>(part.polygons.size()));
    for (std::size_t i = 0; i < part.polygons.size(); ++i) {
      Polygon(path + ".polygons[" + std::to_string(i) + "]", part.polygons[i]);
    }
    for (std::size_t i = 0; i < part.textureSlots.size(); ++i) {
      Slot(path + ".textureSlots[" + std::to_string(i) + "]", part.textureSlots[i]);
    }
    Number(path + ".attr23", part.attr23);
  }

 private:
  std::vector<std::string>& lines_;
};

}  // namespace

std::vector<std::string> ListFields(const DesignDocument& document) {
  std::vector<std::string> lines;
  Lister list(lines);
  list.Number("docAttr1", document.docAttr1);
  list.Text("boundNorth", document.boundNorth);
  list.Text("boundSouth", document.boundSouth);
  list.Text("boundWest", document.boundWest);
  list.Text("boundEast", document.boundEast);
  list.Number("docAttr2", document.docAttr2);
  list.Text("referenceLatitude", document.referenceLatitude);
  list.Text("referenceLongitude", document.referenceLongitude);
  list.Real("referenceAltitude", document.referenceAltitude);
  list.Number("docAttr3", document.docAttr3);
  list.Number("docAttr4", document.docAttr4);
  list.Number("nextPartId", document.nextPartId);
  list.Number("docAttr5", document.docAttr5);
  list.Number("parts.size", static_cast<std::int64_t>(document.parts.size()));
  for (std::size_t i = 0; i < document.parts.size(); ++i) {
    list.Part("parts[" + std::to_string(i) + "]", document.parts[i]);
  }
  return lines;
}

std::vector<std::string> ListFields(const SceneSettings& scene) {
  std::vector<std::string> lines;
  Lister list(lines);
  list.Number("formatMajor", scene.formatMajor);
  list.Number("formatMinor", scene.formatMinor);
  list.Text("sceneText1", scene.sceneText1);
  list.Text("sceneText2", scene.sceneText2);
  list.Text("sceneText3", scene.sceneText3);
  list.Text("sceneText4", scene.sceneText4);
  list.Real("sceneValue", scene.sceneValue);
  list.Number("sceneFlag", scene.sceneFlag);
  list.Text("sceneText5", scene.sceneText5);
  for (std::size_t i = 0; i < scene.sceneEntries.size(); ++i) {
    const SceneEntry& entry = scene.sceneEntries[i];
    const std::string path = "sceneEntries[" + std::to_string(i) + "]";
    list.Number(path + ".entryWord", entry.entryWord);
    list.Point(path + ".entryPoint", entry.entryPoint);
    list.Text(path + ".entryText", entry.entryText);
    list.Real(path + ".entryValue", entry.entryValue);
  }
  return lines;
}

std::string FirstDifference(const std::vector<std::string>& expected,
                            const std::vector<std::string>& actual) {
  for (std::size_t i = 0; i < expected.size() && i < actual.size(); ++i) {
    if (expected[i] != actual[i]) return "expected " + expected[i] + ", got " + actual[i];
  }
  if (expected.size() > actual.size()) return "expected " + expected[actual.size()] + ", got nothing";
  if (actual.size() > expected.size()) return "expected nothing, got " + actual[expected.size()];
  return {};
}

}  // namespace kwc2hx::test
