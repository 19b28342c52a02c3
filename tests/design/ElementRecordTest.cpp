/*
 * Checks the byte layout of the small design records: point, placement, vector, texture slot and
 * polygon. An ExchangeEncoder writes a record's items one by one, ReadRecord passes the bytes
 * through a MemorySource and an ExchangeArchive into the record's Serialize, and the test compares
 * the fields. The width given to ReadRecord catches a read that takes too many or too few bytes,
 * even when the fields happen to match. The last test instead has the encoder write a whole
 * polygon and reads that back.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <vector>

#include "design/DesignPoint.h"
#include "design/DesignPolygon.h"
#include "design/PartPlacement.h"
#include "design/TextureSlot.h"
#include "exchange/ExchangeArchive.h"
#include "support/ExchangeEncoder.h"

namespace kwc2hx {
namespace {

using test::ExchangeEncoder;

constexpr std::uint32_t kMarker = 0x600DF00D;

// Reads one record of type T from `encoder`'s bytes and checks that exactly `width` bytes were taken.
template <typename T>
T ReadRecord(const ExchangeEncoder& encoder, std::size_t width, T record = T{}) {
  // The record comes in by value with whatever the caller preset, so a field that Serialize leaves
  // alone still holds its preset afterwards. A wrong width does not stop the test: the field
  // checks still run and show which item went astray.
  MemorySource source(encoder.Bytes());
  ExchangeArchive archive(source);
  record.Serialize(archive);
  EXPECT_EQ(archive.Offset(), width);
  return record;
}

TEST(DesignPointTest, ThePointRecordIsTagThenXYZ) {
  ExchangeEncoder encoder;
  // The tag takes 4 bytes and the coordinates 3 * 8, which makes 28. A NaN compares unequal even
  // to itself and -0.0 compares equal to 0.0, so x and y are checked as bit patterns.
  encoder.Int32(0xFFFFFFFF).Double(-0.0).Double(std::bit_cast<double>(0x7FF4000000000001ull)).Double(1e300);
  DesignPoint point = ReadRecord<DesignPoint>(encoder, 28);
  EXPECT_EQ(point.tag, 0xFFFFFFFFu);
  EXPECT_EQ(std::bit_cast<std::uint64_t>(point.x), 0x8000000000000000ull);
  EXPECT_EQ(std::bit_cast<std::uint64_t>(point.y), 0x7FF4000000000001ull);
  EXPECT_EQ(point.z, 1e300);
  point.Set(1.0, 2.0, 3.0);  // coordinates only: the tag read from the file stays
  EXPECT_EQ(point.tag, 0xFFFFFFFFu);
}

TEST(PartPlacementTest, ThePlacementRecordIsPositionThenThreeValues) {
  ExchangeEncoder encoder;
  for (int i = 1; i <= 6; ++i) encoder.Double(i);
  // Six doubles fill all 48 bytes, which leaves no room for a tag. The preset gives the tag a
  // known value that reading must not touch.
  PartPlacement preset;
  preset.position.tag = 0;
  const PartPlacement placement = ReadRecord<PartPlacement>(encoder, 48, preset);
  EXPECT_EQ(placement.position.x, 1.0);
  EXPECT_EQ(placement.position.y, 2.0);
  EXPECT_EQ(placement.position.z, 3.0);
  EXPECT_EQ(placement.position.tag, 0u);  // not in the record
  EXPECT_EQ(placement.extra, (std::array<double, 3>{4.0, 5.0, 6.0}));
}

TEST(DesignVectorTest, TheVectorRecordIsLengthUnitThenComponents) {
  ExchangeEncoder encoder;
  // The components 5, 6, 7 have a true length of about 10.5, so a reader that computed the length
  // instead of taking the stored 1.0 would fail.
  for (int i = 1; i <= 7; ++i) encoder.Double(i);  // a length that does not fit the components stays
  const DesignVector vector = ReadRecord<DesignVector>(encoder, 56);
  EXPECT_EQ(vector.length, 1.0);
  EXPECT_EQ(vector.unitX, 2.0);
  EXPECT_EQ(vector.unitY, 3.0);
  EXPECT_EQ(vector.unitZ, 4.0);
  EXPECT_EQ(vector.x, 5.0);
  EXPECT_EQ(vector.y, 6.0);
  EXPECT_EQ(vector.z, 7.0);
}

TEST(TextureSlotTest, AnAllZeroSlotReplacesTheDefaults) {
  ExchangeEncoder encoder;
  encoder.Block(std::vector<std::uint8_t>(16, 0)).Text("").Block(std::vector<std::uint8_t>(32, 0));
  const TextureSlot slot = ReadRecord<TextureSlot>(encoder, 49);
  EXPECT_EQ(slot.rect, (std::array<std::int32_t, 4>{0, 0, 0, 0}));
  EXPECT_EQ(slot.imageSize, (std::array<std::int32_t, 2>{0, 0}));
  EXPECT_EQ(slot.flags, 0);
  EXPECT_EQ(slot.slotAttr6, 0u);
}

TEST(TextureSlotTest, TheSlotRecordInItsOrder) {
  ExchangeEncoder encoder;
  encoder.SignedInt32(-5).SignedInt32(0).SignedInt32(300).SignedInt32(999);  // rect, left to bottom
  encoder.Text("wing.bmp").Int32(0xA1).Word(0xA2).Int32(0xA3);
  encoder.SignedInt32(16).SignedInt32(-16);  // image size, width then height
  encoder.Word(0xA4).Word(0xB1).Word(0xB2).Word(0xB3).Int32(0xA6).Word(0xFFFF);
  // 48 is the slot without its name, 16 bytes before it and 32 after; 9 is the length byte and the
  // eight characters of the name.
  const TextureSlot slot = ReadRecord<TextureSlot>(encoder, 48 + 9);
  EXPECT_EQ(slot.rect, (std::array<std::int32_t, 4>{-5, 0, 300, 999}));
  EXPECT_EQ(slot.textureName, "wing.bmp");
  EXPECT_EQ(slot.slotAttr1, 0xA1u);
  EXPECT_EQ(slot.slotAttr2, 0xA2);
  EXPECT_EQ(slot.slotAttr3, 0xA3u);
  EXPECT_EQ(slot.imageSize, (std::array<std::int32_t, 2>{16, -16}));
  EXPECT_EQ(slot.slotAttr4, 0xA4);
  EXPECT_EQ(slot.slotAttr5, (std::array<std::uint16_t, 3>{0xB1, 0xB2, 0xB3}));
  EXPECT_EQ(slot.slotAttr6, 0xA6u);
  EXPECT_EQ(slot.flags, 0xFFFF);
}

// The polygon record, item by item, each item a value of its own so that a swap shows.
ExchangeEncoder PolygonRecord(std::int32_t vertexCount, const std::vector<std::uint32_t>& indices,
                              std::uint32_t packed, std::int32_t entryCount,
                              const std::vector<std::uint8_t>& entryBytes) {
  // Both counts are written as given and not taken from the vectors, so a test can pair a count of
  // -1 with no items. For a record that reads back whole, pass as many indices as vertexCount says
  // and 8 bytes for each entry.
  ExchangeEncoder encoder;
  encoder.Int32(11).Double(1.5).Double(2.5).Double(3.5);  // 1: centre
  encoder.Word(0x0202);                                   // 2: polyAttr1
  encoder.Int32(0x00336699);                              // 3: colour
  encoder.Int32(0x22);                                    // 4: polyAttr2
  encoder.Double(4.5);                                    // 5: centre distance
  encoder.Int32(0x33).Int32(0x44);                        // 6, 7: polyAttr3, polyAttr4
  encoder.SignedInt32(vertexCount);                       // 8: vertex count and indices
  for (const std::uint32_t index : indices) encoder.Int32(index);
  encoder.Int32(0x55);                                              // 9: polyAttr5
  for (int i = 0; i < 7; ++i) encoder.Double(10.0 + i);             // 10: normal
  encoder.Block(std::vector<std::uint8_t>(16, 0)).Text("tex.bmp");  // 11: texture slot
  // Any 16-bit item in these 32 bytes reads as 0x0101, which is what the flags, the last two of
  // them, must show.
  encoder.Block(std::vector<std::uint8_t>(32, 0x01));
  encoder.Int32(packed);            // 12: polyAttr6 and polyAttr7
  encoder.SignedInt32(entryCount);  // 13: entries
  encoder.Block(entryBytes);
  encoder.Int32(0x88);  // 14: polyAttr8
  return encoder;
}

TEST(DesignPolygonTest, ThePolygonRecordInItsOrder) {
  const std::vector<std::uint8_t> entries = {1,    2,    3,    4,    5,    6,    7,    8,
                                             0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8};
  const ExchangeEncoder encoder = PolygonRecord(3, {2, 0, 0xFFFFFFFF}, 0x00010002, 2, entries);
  // 178 is the polygon without its variable parts: 62 bytes for items 1 to 9 with the vertex
  // count, 56 for the normal, 48 for the slot without its name and 12 for items 12 to 14 with the
  // entry count. The 8 is the length byte and seven characters of the name; three indices and two
  // entries follow.
  const DesignPolygon polygon = ReadRecord<DesignPolygon>(encoder, 178 + 8 + 3 * 4 + 2 * 8);
  EXPECT_EQ(polygon.centre.tag, 11u);
  EXPECT_EQ(polygon.centre.z, 3.5);
  EXPECT_EQ(polygon.polyAttr1, 0x0202);
  EXPECT_EQ(polygon.color, 0x00336699u);
  EXPECT_EQ(polygon.polyAttr2, 0x22u);
  EXPECT_EQ(polygon.centreDistance, 4.5);
  EXPECT_EQ(polygon.polyAttr3, 0x33u);
  EXPECT_EQ(polygon.polyAttr4, 0x44u);
  EXPECT_EQ(polygon.vertexIndices, (std::vector<std::uint32_t>{2, 0, 0xFFFFFFFF}));  // not checked here
  EXPECT_EQ(polygon.polyAttr5, 0x55u);
  EXPECT_EQ(polygon.normal.length, 10.0);
  EXPECT_EQ(polygon.normal.z, 16.0);
  EXPECT_EQ(polygon.texture.textureName, "tex.bmp");
  EXPECT_EQ(polygon.texture.flags, 0x0101);
  EXPECT_EQ(polygon.polyAttr6, 2u);
  EXPECT_EQ(polygon.polyAttr7, 1);
  ASSERT_EQ(polygon.polyEntries.size(), 2u);
  EXPECT_EQ(polygon.polyEntries[0], (std::array<std::uint8_t, 8>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(polygon.polyEntries[1],
            (std::array<std::uint8_t, 8>{0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8}));
  EXPECT_EQ(polygon.polyAttr8, 0x88u);
}

TEST(DesignPolygonTest, TheLowHalfIsUnsignedAndTheHighHalfSigned) {
  struct Case {
    std::uint32_t packed;
    std::uint32_t polyAttr6;
    std::int32_t polyAttr7;
  };
  // 0x8001FFFE splits into 0xFFFE, which is 65534 unsigned, and 0x8001, which is 0x8001 - 0x10000
  // = -32767 signed. 0x00018000 shows that a set top bit in the low half neither makes polyAttr6
  // negative nor spills into polyAttr7.
  const std::vector<Case> cases = {
      {0x00000000, 0, 0},          {0xFFFF0001, 1, -1},     {0x00018000, 32768, 1},
      {0x7FFFFFFF, 65535, 32767},  {0x80000000, 0, -32768}, {0xFFFFFFFF, 65535, -1},
      {0x8001FFFE, 65534, -32767},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.packed));
    const DesignPolygon polygon = ReadRecord<DesignPolygon>(PolygonRecord(0, {}, c.packed, 0, {}), 178 + 8);
    EXPECT_EQ(polygon.polyAttr6, c.polyAttr6);
    EXPECT_EQ(polygon.polyAttr7, c.polyAttr7);
  }
}

TEST(DesignPolygonTest, ZeroOrNegativeCountsTakeNothing) {
  for (const std::int32_t count : {0, -1, std::numeric_limits<std::int32_t>::min()}) {
    SCOPED_TRACE(count);
    // The width stays at 186 for each count. Taken as unsigned, the smallest 32-bit value would
    // ask for 2147483648 items.
    const DesignPolygon polygon = ReadRecord<DesignPolygon>(PolygonRecord(count, {}, 0, count, {}), 178 + 8);
    EXPECT_TRUE(polygon.vertexIndices.empty());
    EXPECT_TRUE(polygon.polyEntries.empty());
    EXPECT_EQ(polygon.polyAttr5, 0x55u);  // right after the vertex count
    EXPECT_EQ(polygon.polyAttr8, 0x88u);  // right after the entry count
  }
}

TEST(DesignPolygonTest, TheEncoderWritesWhatTheReaderReads) {
  DesignPolygon polygon;
  polygon.vertexIndices = {4, 5};
  // 40000 lies above 32767 and so needs the low half to be unsigned; with -2 in the high half the
  // packed value is 0xFFFE9C40.
  polygon.polyAttr6 = 40000;
  polygon.polyAttr7 = -2;
  polygon.texture.textureName = "x";
  ExchangeEncoder encoder;
  // The marker follows the polygon directly, so a read that stops early or runs on finds other
  // bytes in its place.
  encoder.Polygon(polygon).Int32(kMarker);
  MemorySource source(encoder.Bytes());
  ExchangeArchive archive(source);
  DesignPolygon read;
  read.Serialize(archive);
  EXPECT_EQ(read.vertexIndices, polygon.vertexIndices);
  EXPECT_EQ(read.polyAttr6, 40000u);
  EXPECT_EQ(read.polyAttr7, -2);
  EXPECT_EQ(archive.ReadUInt32(), kMarker);
}

}  // namespace
}  // namespace kwc2hx
