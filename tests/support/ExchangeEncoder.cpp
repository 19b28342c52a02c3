/*
 * Writes scene settings and a design as the bytes of an exchange file. Byte, Word, Int32 and
 * Double put numbers down low byte first, and the text, point, polygon, part and document writers
 * build on them in file order. Most calls return the encoder, so they chain. The encoder carries
 * the default text encoding, the count to write for empty lists and a record of where counts were
 * written. The scene's version decides which header fields appear and whether scene entries follow
 * the document.
 */
#include "support/ExchangeEncoder.h"

#include <bit>
#include <stdexcept>

namespace kwc2hx::test {
namespace {

// The characters of the bytes 0x80 to 0x9F, written out here rather than taken from the reader.
constexpr char16_t kHigh[32] = {
    u'\u20AC', u'\u0081', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008D', u'\u017D', u'\u008F',
    u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u009D', u'\u017E', u'\u0178',
};

}  // namespace

// Outside 0x80 to 0x9F a byte equals its Unicode value, so 0xE9 gives U+00E9, while 0x80 goes
// through the table and gives U+20AC.
char16_t Windows1252Character(std::uint8_t byte) {
  return byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : static_cast<char16_t>(byte);
}

// The minor thresholds from 81 to 991 matter only while major is 0. Version 0.90 has texts12 and
// value but not texts34; 1.0 has all of the header but the flag; 1.3 has the flag and the scene
// entries. Version 2.0 has scene entries but no flag, since the flag needs a minor above 0.
HeaderLayout LayoutOfVersion(std::int32_t major, std::int32_t minor) {
  HeaderLayout layout{};
  layout.texts12 = major > 0 || minor >= 88;
  layout.texts34 = major > 0 || minor >= 94;
  layout.value = major > 0 || minor >= 81;
  layout.flag = major > 0 && minor > 0;
  layout.text5 = major > 0 || minor >= 991;
  layout.sceneEntries = major > 1 || (major == 1 && minor >= 3);
  return layout;
}

// The low byte goes first, so 0x1234 becomes 34 12.
ExchangeEncoder& ExchangeEncoder::Word(std::uint16_t value) {
  Byte(static_cast<std::uint8_t>(value));
  Byte(static_cast<std::uint8_t>(value >> 8));
  return *this;
}

ExchangeEncoder& ExchangeEncoder::Int32(std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) Byte(static_cast<std::uint8_t>(value >> shift));
  return *this;
}

ExchangeEncoder& ExchangeEncoder::Double(double value) {
  // Copying the bits rather than converting the value keeps NaN payloads and the sign of zero.
  const auto bits = std::bit_cast<std::uint64_t>(value);
  for (int shift = 0; shift < 64; shift += 8) Byte(static_cast<std::uint8_t>(bits >> shift));
  return *this;
}

ExchangeEncoder& ExchangeEncoder::Block(std::span<const std::uint8_t> bytes) {
  for (const std::uint8_t byte : bytes) Byte(byte);
  return *this;
}

// Writes a length in one, three or seven bytes, where 0xFF announces a wider form. With kShortest,
// 254 gives FE, 255 gives FF FF 00, and 65534 gives FF FF FF FE FF 00 00. A forced wider form may
// hold a small length, but a form too narrow for the length throws.
void ExchangeEncoder::Length(std::uint64_t length, TextLength form) {
  if (form == TextLength::kShortest) {
    // 0xFFFE in the 16-bit length marks the Unicode form, so that length takes 32 bits too.
    form = length < 0xFF ? TextLength::kByte : length < 0xFFFE ? TextLength::kWord : TextLength::kDword;
  }
  switch (form) {
    case TextLength::kByte:
      // A length byte of 255 would read as the 0xFF marker itself.
      if (length >= 0xFF) throw std::invalid_argument("a text of 255 or more cannot take a length byte");
      Byte(static_cast<std::uint8_t>(length));
      return;
    case TextLength::kWord:
      // As 16-bit values, 0xFFFE marks the Unicode form and 0xFFFF the 32-bit length, so neither
      // can be a length.
      if (length >= 0xFFFE)
        throw std::invalid_argument("a text of 65534 or more cannot take a 16-bit length");
      Byte(0xFF);
      Word(static_cast<std::uint16_t>(length));
      return;
    case TextLength::kDword:
      Byte(0xFF);
      Word(0xFFFF);
      Int32(static_cast<std::uint32_t>(length));
      return;
    case TextLength::kShortest:
      // Not reached, since kShortest was replaced by a concrete form above.
      break;
  }
}

ExchangeEncoder& ExchangeEncoder::Text(std::string_view windows1252) {
  return Text(windows1252, text_);
}

ExchangeEncoder& ExchangeEncoder::Text(std::string_view windows1252, TextEncoding encoding) {
  // Each Windows-1252 byte becomes exactly one UTF-16 unit, so the length is the same in both
  // encodings.
  if (encoding.utf16) {
    std::u16string units;
    for (const char c : windows1252) units.push_back(Windows1252Character(static_cast<std::uint8_t>(c)));
    return Utf16Text(units, encoding.length);
  }
  Length(windows1252.size(), encoding.length);
  for (const char c : windows1252) Byte(static_cast<std::uint8_t>(c));
  return *this;
}

// The marker FF FE FF comes first, then a length that counts units, not bytes. The text "A" in the
// shortest form gives FF FE FF 01 41 00, and 300 units start with FF FE FF FF 2C 01.
ExchangeEncoder& ExchangeEncoder::Utf16Text(std::u16string_view units, TextLength length) {
  Byte(0xFF);
  Word(0xFFFE);
  Length(units.size(), length);
  for (const char16_t unit : units) Word(static_cast<std::uint16_t>(unit));
  return *this;
}

ExchangeEncoder& ExchangeEncoder::Count(std::int32_t value, const char* kind) {
  // Noted before the write, so the offset is that of the count's first byte.
  counts_.push_back({kind, bytes_.size()});
  return SignedInt32(value);
}

ExchangeEncoder& ExchangeEncoder::Point(const DesignPoint& point) {
  return Int32(point.tag).Double(point.x).Double(point.y).Double(point.z);
}

// Writes only the coordinates of the position; its tag is left out, unlike in Point.
ExchangeEncoder& ExchangeEncoder::Placement(const PartPlacement& placement) {
  Double(placement.position.x).Double(placement.position.y).Double(placement.position.z);
  for (const double value : placement.extra) Double(value);
  return *this;
}

ExchangeEncoder& ExchangeEncoder::Vector(const DesignVector& vector) {
  return Double(vector.length)
      .Double(vector.unitX)
      .Double(vector.unitY)
      .Double(vector.unitZ)
      .Double(vector.x)
      .Double(vector.y)
      .Double(vector.z);
}

// The fields carry no names or separators, so changing the order or width of one write shifts
// everything after it.
ExchangeEncoder& ExchangeEncoder::Slot(const TextureSlot& slot) {
  for (const std::int32_t value : slot.rect) SignedInt32(value);  // one 16-byte block of four integers
  Text(slot.textureName);
  Int32(slot.slotAttr1);
  Word(slot.slotAttr2);
  Int32(slot.slotAttr3);
  for (const std::int32_t value : slot.imageSize) SignedInt32(value);  // one 8-byte block
  Word(slot.slotAttr4);
  for (const std::uint16_t word : slot.slotAttr5) Word(word);
  Int32(slot.slotAttr6);
  Word(slot.flags);
  return *this;
}

// The fields surround two counted lists, the vertex indices and the entries. In the packed word
// after the texture slot, a polyAttr6 of 0x12 and a polyAttr7 of -1 give 0xFFFF0012, written as 12
// 00 FF FF.
ExchangeEncoder& ExchangeEncoder::Polygon(const DesignPolygon& polygon) {
  Point(polygon.centre);
  Word(polygon.polyAttr1);
  Int32(polygon.color);
  Int32(polygon.polyAttr2);
  Double(polygon.centreDistance);
  Int32(polygon.polyAttr3);
  Int32(polygon.polyAttr4);
  const auto vertexCount = static_cast<std::int32_t>(polygon.vertexIndices.size());
  // An empty list takes emptyListCount_ as its count and no elements follow, whatever that number
  // is; a filled list is written with its true size.
  Count(vertexCount > 0 ? vertexCount : emptyListCount_, "vertex count");
  for (const std::uint32_t index : polygon.vertexIndices) Int32(index);
  Int32(polygon.polyAttr5);
  Vector(polygon.normal);
  Slot(polygon.texture);
  // One word: the low half is polyAttr6, the high half polyAttr7 as a signed 16-bit value.
  Int32((polygon.polyAttr6 & 0xFFFFu) |
        static_cast<std::uint32_t>(static_cast<std::uint16_t>(polygon.polyAttr7)) << 16);
  const auto entryCount = static_cast<std::int32_t>(polygon.polyEntries.size());
  Count(entryCount > 0 ? entryCount : emptyListCount_, "entry count");
  for (const auto& entry : polygon.polyEntries) Block(entry);
  Int32(polygon.polyAttr8);
  return *this;
}

// Points come before the polygons, whose vertex indices are written as they stand, without a check
// against the point count.
ExchangeEncoder& ExchangeEncoder::Part(const DesignPart& part) {
  Int32(part.partId);
  Placement(part.placement);
  SignedInt32(part.attr1).SignedInt32(part.attr2).SignedInt32(part.attr3).SignedInt32(part.attr4);
  Double(part.attr5);
  Text(part.name);
  Text(part.linkedPartRef);
  Int32(part.linkedPartId);
  SignedInt32(part.attr6).SignedInt32(part.attr7).SignedInt32(part.attr8).SignedInt32(part.attr9);
  SignedInt32(part.attr10).SignedInt32(part.attr11).SignedInt32(part.attr12).SignedInt32(part.attr13);
  SignedInt32(part.attr14);
  Word(part.attr15);
  Int32(part.color);
  SignedInt32(part.attr16).SignedInt32(part.attr17).SignedInt32(part.attr18);
  Text(part.condition);
  SignedInt32(part.attr19).SignedInt32(part.attr20);
  Word(part.attr21).Word(part.attr22);
  const auto pointCount = static_cast<std::int32_t>(part.points.size());
  Count(pointCount > 0 ? pointCount : emptyListCount_, "point count");
  for (const DesignPoint& point : part.points) Point(point);
  const auto polygonCount = static_cast<std::int32_t>(part.polygons.size());
  Count(polygonCount > 0 ? polygonCount : emptyListCount_, "polygon count");
  for (const DesignPolygon& polygon : part.polygons) Polygon(polygon);
  // No count precedes the slots, so a reader has to know their number beforehand.
  for (const TextureSlot& slot : part.textureSlots) Slot(slot);
  SignedInt32(part.attr23);
  return *this;
}

// The bounds and reference coordinates are texts, while the altitude is a double. The parts come
// last, after their count.
ExchangeEncoder& ExchangeEncoder::Document(const DesignDocument& document) {
  Word(document.docAttr1);
  Text(document.boundNorth);
  Text(document.boundSouth);
  Text(document.boundWest);  // west before east
  Text(document.boundEast);
  SignedInt32(document.docAttr2);
  Text(document.referenceLatitude);
  Text(document.referenceLongitude);
  Double(document.referenceAltitude);
  Word(document.docAttr3);
  SignedInt32(document.docAttr4);
  Int32(document.nextPartId);
  SignedInt32(document.docAttr5);
  const auto partCount = static_cast<std::int32_t>(document.parts.size());
  Count(partCount > 0 ? partCount : emptyListCount_, "part count");
  for (const DesignPart& part : document.parts) Part(part);
  return *this;
}

// The signature and version come first because the version tells a reader which of the later
// fields to expect. The signature goes through Text, so it too takes the encoder's default
// encoding.
ExchangeEncoder& ExchangeEncoder::Header(const SceneSettings& scene) {
  const HeaderLayout layout = LayoutOfVersion(scene.formatMajor, scene.formatMinor);
  Text("KWCAD");
  SignedInt32(scene.formatMajor).SignedInt32(scene.formatMinor);
  if (layout.texts12) Text(scene.sceneText1).Text(scene.sceneText2);
  if (layout.texts34) Text(scene.sceneText3).Text(scene.sceneText4);
  if (layout.value) Double(scene.sceneValue);
  if (layout.flag) Int32(scene.sceneFlag);
  if (layout.text5) Text(scene.sceneText5);
  return *this;
}

ExchangeEncoder& ExchangeEncoder::SceneEntry(const kwc2hx::SceneEntry& entry) {
  Int32(entry.entryWord);
  Point(entry.entryPoint);
  Text(entry.entryText);
  return Double(entry.entryValue);
}

ExchangeEncoder& ExchangeEncoder::File(const SceneSettings& scene, const DesignDocument& document) {
  Header(scene);
  Document(document);
  // Scene entries follow the whole document and have no count of their own. For a version before
  // 1.3 they are left out, even when the scene holds some.
  if (LayoutOfVersion(scene.formatMajor, scene.formatMinor).sceneEntries) {
    for (const kwc2hx::SceneEntry& entry : scene.sceneEntries) SceneEntry(entry);
  }
  return *this;
}

// Each call starts a fresh encoder, so no bytes or recorded counts carry over from an earlier
// file.
std::vector<std::byte> EncodeExchangeFile(const SceneSettings& scene, const DesignDocument& document,
                                          TextEncoding text) {
  ExchangeEncoder encoder(text);
  encoder.File(scene, document);
  return encoder.Bytes();
}

}  // namespace kwc2hx::test
