#include "cli/ModelJson.h"

#include <cmath>
#include <cstdio>

#include "exchange/Windows1252.h"

namespace kwc2hx {
namespace {

using Json = nlohmann::ordered_json;

Json Real(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  return value;
}

Json Text(const std::string& text) {
  return Windows1252ToUtf8(text);
}

Json Point(const DesignPoint& point) {
  return {{"tag", point.tag}, {"x", Real(point.x)}, {"y", Real(point.y)}, {"z", Real(point.z)}};
}

Json Slot(const TextureSlot& slot) {
  return {
      {"rect", slot.rect},           {"textureName", Text(slot.textureName)}, {"slotAttr1", slot.slotAttr1},
      {"slotAttr2", slot.slotAttr2}, {"slotAttr3", slot.slotAttr3},           {"imageSize", slot.imageSize},
      {"slotAttr4", slot.slotAttr4}, {"slotAttr5", slot.slotAttr5},           {"slotAttr6", slot.slotAttr6},
      {"flags", slot.flags},
  };
}

Json Vector(const DesignVector& vector) {
  return {{"length", Real(vector.length)},
          {"unitX", Real(vector.unitX)},
          {"unitY", Real(vector.unitY)},
          {"unitZ", Real(vector.unitZ)},
          {"x", Real(vector.x)},
          {"y", Real(vector.y)},
          {"z", Real(vector.z)}};
}

Json Entries(const std::vector<std::array<std::uint8_t, 8>>& entries) {
  Json list = Json::array();
  for (const auto& entry : entries) {
    char hex[17];
    for (std::size_t i = 0; i < entry.size(); ++i) std::snprintf(hex + 2 * i, 3, "%02x", entry[i]);
    list.push_back(std::string(hex, 16));
  }
  return list;
}

Json Polygon(const DesignPolygon& polygon) {
  return {
      {"centre", Point(polygon.centre)},
      {"polyAttr1", polygon.polyAttr1},
      {"color", polygon.color},
      {"polyAttr2", polygon.polyAttr2},
      {"centreDistance", Real(polygon.centreDistance)},
      {"polyAttr3", polygon.polyAttr3},
      {"polyAttr4", polygon.polyAttr4},
      {"vertexIndices", polygon.vertexIndices},
      {"polyAttr5", polygon.polyAttr5},
      {"normal", Vector(polygon.normal)},
      {"texture", Slot(polygon.texture)},
      {"polyAttr6", polygon.polyAttr6},
      {"polyAttr7", polygon.polyAttr7},
      {"polyEntries", Entries(polygon.polyEntries)},
      {"polyAttr8", polygon.polyAttr8},
  };
}

Json Part(const DesignPart& part) {
  Json points = Json::array();
  for (const DesignPoint& point : part.points) points.push_back(Point(point));
  Json polygons = Json::array();
  for (const DesignPolygon& polygon : part.polygons) polygons.push_back(Polygon(polygon));
  Json slots = Json::array();
  for (const TextureSlot& slot : part.textureSlots) slots.push_back(Slot(slot));
  const PartPlacement& placement = part.placement;
  return {
      {"partId", part.partId},
      {"placement",
       {{"position", Point(placement.position)},
        {"extra", {Real(placement.extra[0]), Real(placement.extra[1]), Real(placement.extra[2])}}}},
      {"attr1", part.attr1},
      {"attr2", part.attr2},
      {"attr3", part.attr3},
      {"attr4", part.attr4},
      {"attr5", Real(part.attr5)},
      {"name", Text(part.name)},
      {"linkedPartRef", Text(part.linkedPartRef)},
      {"linkedPartId", part.linkedPartId},
      {"attr6", part.attr6},
      {"attr7", part.attr7},
      {"attr8", part.attr8},
      {"attr9", part.attr9},
      {"attr10", part.attr10},
      {"attr11", part.attr11},
      {"attr12", part.attr12},
      {"attr13", part.attr13},
      {"attr14", part.attr14},
      {"attr15", part.attr15},
      {"color", part.color},
      {"attr16", part.attr16},
      {"attr17", part.attr17},
      {"attr18", part.attr18},
      {"condition", Text(part.condition)},
      {"attr19", part.attr19},
      {"attr20", part.attr20},
      {"attr21", part.attr21},
      {"attr22", part.attr22},
      {"points", std::move(points)},
      {"polygons", std::move(polygons)},
      {"textureSlots", std::move(slots)},
      {"attr23", part.attr23},
  };
}

}  // namespace

Json ToJson(const SceneSettings& scene) {
  Json entries = Json::array();
  for (const SceneEntry& entry : scene.sceneEntries) {
    entries.push_back({{"entryWord", entry.entryWord},
                       {"entryPoint", Point(entry.entryPoint)},
                       {"entryText", Text(entry.entryText)},
                       {"entryValue", Real(entry.entryValue)}});
  }
  return {
      {"formatMajor", scene.formatMajor},     {"formatMinor", scene.formatMinor},
      {"sceneText1", Text(scene.sceneText1)}, {"sceneText2", Text(scene.sceneText2)},
      {"sceneText3", Text(scene.sceneText3)}, {"sceneText4", Text(scene.sceneText4)},
      {"sceneValue", Real(scene.sceneValue)}, {"sceneFlag", scene.sceneFlag},
      {"sceneText5", Text(scene.sceneText5)}, {"sceneEntries", std::move(entries)},
  };
}

Json ToJson(const DesignDocument& document) {
  Json parts = Json::array();
  for (const DesignPart& part : document.parts) parts.push_back(Part(part));
  return {
      {"docAttr1", document.docAttr1},
      {"boundNorth", Text(document.boundNorth)},
      {"boundSouth", Text(document.boundSouth)},
      {"boundWest", Text(document.boundWest)},
      {"boundEast", Text(document.boundEast)},
      {"docAttr2", document.docAttr2},
      {"referenceLatitude", Text(document.referenceLatitude)},
      {"referenceLongitude", Text(document.referenceLongitude)},
      {"referenceAltitude", Real(document.referenceAltitude)},
      {"docAttr3", document.docAttr3},
      {"docAttr4", document.docAttr4},
      {"nextPartId", document.nextPartId},
      {"docAttr5", document.docAttr5},
      {"parts", std::move(parts)},
  };
}

}  // namespace kwc2hx
