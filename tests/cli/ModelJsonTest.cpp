/*
 * Checks the JSON that ToJson makes of a design and of scene settings, in process and without any
 * file. Each test fills a few fields of a model, converts it and looks at the result: the key
 * names, the printed form of reals and integers, and the decoding of texts. Numbers are mostly
 * compared as dumped text, because a parsed value would hide how it was written.
 */
#include "cli/ModelJson.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace kwc2hx {
namespace {

using ::testing::HasSubstr;
using Json = nlohmann::ordered_json;

// Gives a set, so comparisons ignore the order of the keys but fail on a missing key as well as on
// an extra one.
std::set<std::string> Keys(const Json& object) {
  std::set<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.insert(key);
  return keys;
}

// Every field under the name the model gives it.
TEST(ModelJsonTest, KeysAreTheFieldNames) {
  DesignDocument document;
  // One part with one point and one polygon, since the keys of an element can only be seen where
  // its list is not empty.
  document.parts.resize(1);
  document.parts[0].points.resize(1);
  document.parts[0].polygons.resize(1);
  const Json json = ToJson(document);
  EXPECT_EQ(Keys(json),
            (std::set<std::string>{"docAttr1", "docAttr2", "docAttr3", "docAttr4", "docAttr5", "boundNorth",
                                   "boundSouth", "boundEast", "boundWest", "referenceLatitude",
                                   "referenceLongitude", "referenceAltitude", "nextPartId", "parts"}));
  const Json& part = json["parts"][0];
  std::set<std::string> partKeys = {"partId",        "linkedPartId", "color",  "condition", "name",
                                    "linkedPartRef", "placement",    "points", "polygons",  "textureSlots"};
  // Adds attr1 to attr23, so a new numbered field in the part needs this bound raised.
  for (int i = 1; i <= 23; ++i) partKeys.insert("attr" + std::to_string(i));
  EXPECT_EQ(Keys(part), partKeys);
  EXPECT_EQ(Keys(part["placement"]), (std::set<std::string>{"position", "extra"}));
  EXPECT_EQ(part["placement"]["extra"].size(), 3u);
  EXPECT_EQ(Keys(part["points"][0]), (std::set<std::string>{"tag", "x", "y", "z"}));
  const Json& polygon = part["polygons"][0];
  std::set<std::string> polygonKeys = {"centre",        "centreDistance", "color",  "normal",
                                       "vertexIndices", "polyEntries",    "texture"};
  for (int i = 1; i <= 8; ++i) polygonKeys.insert("polyAttr" + std::to_string(i));
  EXPECT_EQ(Keys(polygon), polygonKeys);
  EXPECT_EQ(Keys(polygon["normal"]),
            (std::set<std::string>{"length", "unitX", "unitY", "unitZ", "x", "y", "z"}));
  // Stops the test on another size, because the last slot is read by its index 6 below.
  ASSERT_EQ(part["textureSlots"].size(), 7u);
  const std::set<std::string> slotKeys = {"rect",      "imageSize", "textureName", "slotAttr1", "slotAttr2",
                                          "slotAttr3", "slotAttr4", "slotAttr5",   "slotAttr6", "flags"};
  EXPECT_EQ(Keys(part["textureSlots"][6]), slotKeys);
  EXPECT_EQ(Keys(polygon["texture"]), slotKeys);

  const Json scene = ToJson(SceneSettings{});
  EXPECT_EQ(Keys(scene),
            (std::set<std::string>{"formatMajor", "formatMinor", "sceneText1", "sceneText2", "sceneText3",
                                   "sceneText4", "sceneValue", "sceneFlag", "sceneText5", "sceneEntries"}));
  ASSERT_EQ(scene["sceneEntries"].size(), 4u);
  EXPECT_EQ(Keys(scene["sceneEntries"][0]),
            (std::set<std::string>{"entryWord", "entryPoint", "entryText", "entryValue"}));
}

TEST(ModelJsonTest, RealsPrintSoThatTheyReadBackExactly) {
  struct Case {
    double value;
    const char* text;  // as it stands in the dump, or empty where only the value read back matters
  };
  // JSON has no literal for NaN or infinity, so these are written as strings. Infinity keeps its
  // sign, while a NaN loses its sign and payload: the quiet, the negated and the signalling one
  // (exponent bits all set, top fraction bit clear) all print "nan".
  const std::vector<Case> cases = {
      {-0.0, "-0.0"},
      {0.0, "0.0"},
      {1.0, "1.0"},
      {0.1, "0.1"},
      {181.66, "181.66"},
      {std::numeric_limits<double>::quiet_NaN(), "\"nan\""},
      {-std::numeric_limits<double>::quiet_NaN(), "\"nan\""},
      {std::bit_cast<double>(0x7FF0000000000001ull), "\"nan\""},
      {std::numeric_limits<double>::infinity(), "\"inf\""},
      {-std::numeric_limits<double>::infinity(), "\"-inf\""},
      {std::numeric_limits<double>::denorm_min(), ""},
      {std::numeric_limits<double>::max(), ""},
      {-std::numeric_limits<double>::min(), ""},
      {1.0 / 3.0, ""},
      {-123456.78901234567, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DesignDocument document;
    document.referenceAltitude = c.value;
    const std::string text = ToJson(document)["referenceAltitude"].dump();
    if (*c.text != '\0') {
      EXPECT_EQ(text, c.text);
    }
    // NaN and infinity are left out because they were dumped as strings, and get<double>() throws
    // on a string.
    if (!std::isnan(c.value) && !std::isinf(c.value)) {
      // Compares bit patterns, since -0.0 == 0.0 is true for doubles and a lost sign would go
      // unnoticed.
      EXPECT_EQ(std::bit_cast<std::uint64_t>(nlohmann::json::parse(text).get<double>()),
                std::bit_cast<std::uint64_t>(c.value));
    }
  }
}

TEST(ModelJsonTest, IntegersKeepTheirSignedness) {
  DesignDocument document;
  DesignPart part;
  // Values at the edge of their types show a wrong signedness at once: 0xFFFFFFFF read as signed
  // would print -1 instead of 4294967295.
  part.partId = 0xFFFFFFFF;
  part.linkedPartId = 0x80000000;
  part.attr1 = -1;
  part.attr15 = 0xFFFF;
  // Colours are dumped as plain decimal numbers: 255 * 65536 + 128 * 256 + 64 = 16744512.
  part.color = 0x00FF8040;
  DesignPolygon polygon;
  polygon.vertexIndices = {0xFFFFFFFF, 0};
  polygon.polyAttr6 = 65535;
  polygon.polyAttr7 = -32768;
  // Each entry of eight bytes becomes one string of 16 lowercase hex digits, first byte first and
  // with leading zeros kept, so 0x01, 0x23 begins "0123".
  polygon.polyEntries = {{0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}, {0, 0, 0, 0, 0, 0, 0, 0xFF}};
  polygon.texture.rect = {-5, 0, 300, 999};
  polygon.texture.imageSize = {-1, 16};
  part.polygons.push_back(polygon);
  document.parts.push_back(part);
  document.nextPartId = 0xFFFFFFFE;
  document.docAttr1 = 7;
  const Json json = ToJson(document);
  const Json& p = json["parts"][0];
  EXPECT_EQ(p["partId"].dump(), "4294967295");
  EXPECT_EQ(p["linkedPartId"].dump(), "2147483648");
  EXPECT_EQ(p["attr1"].dump(), "-1");
  EXPECT_EQ(p["attr15"].dump(), "65535");
  EXPECT_EQ(p["color"].dump(), "16744512");
  EXPECT_EQ(json["nextPartId"].dump(), "4294967294");
  EXPECT_EQ(json["docAttr1"].dump(), "7");
  const Json& q = p["polygons"][0];
  EXPECT_EQ(q["vertexIndices"].dump(), "[4294967295,0]");
  EXPECT_EQ(q["polyAttr6"].dump(), "65535");
  EXPECT_EQ(q["polyAttr7"].dump(), "-32768");
  EXPECT_EQ(q["polyEntries"].dump(), "[\"0123456789abcdef\",\"00000000000000ff\"]");
  EXPECT_EQ(q["texture"]["rect"].dump(), "[-5,0,300,999]");
  EXPECT_EQ(q["texture"]["imageSize"].dump(), "[-1,16]");
  EXPECT_EQ(q["texture"]["slotAttr5"].dump(), "[0,0,0]");
}

TEST(ModelJsonTest, TextsAreDecodedFromWindows1252) {
  struct Case {
    std::string text;
    std::string utf8;
  };
  // Bytes below 0x80 stay as they are and those from 0xA0 keep their number as code point, so 0xFC
  // becomes U+00FC, in UTF-8 C3 BC. Between them the table decides: 0x80 is the euro sign U+20AC,
  // E2 82 AC. The text with a zero byte is given its length, as it would otherwise end after "a".
  // A hex escape takes every hex digit that follows, so "\xFCgel" works only because g is not one.
  const std::vector<Case> cases = {
      {"Wing L.1", "Wing L.1"},
      {"Fl\xFCgel", "Fl\xC3\xBCgel"},
      {"\x80 \x9F \xA0 \xFF", "\xE2\x82\xAC \xC5\xB8 \xC2\xA0 \xC3\xBF"},
      {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},  // undefined: the controls
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const Case& c : cases) {
    DesignDocument document;
    DesignPart part;
    part.name = c.text;
    document.parts.push_back(part);
    EXPECT_EQ(ToJson(document)["parts"][0]["name"].get<std::string>(), c.utf8);
  }
}

}  // namespace
}  // namespace kwc2hx
