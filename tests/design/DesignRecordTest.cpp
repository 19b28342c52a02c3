#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "design/DesignDocument.h"
#include "design/ExchangeLoader.h"
#include "exchange/ExchangeArchive.h"
#include "support/DesignListing.h"
#include "support/ExchangeEncoder.h"
#include "support/RandomDesign.h"

namespace kwc2hx {
namespace {

using test::ExchangeEncoder;
using test::FirstDifference;

constexpr std::uint32_t kMarker = 0x600DF00D;

TEST(DesignDocumentTest, WestComesBeforeEastInTheRecord) {
  ExchangeEncoder encoder;
  encoder.Word(0x0102).Text("N").Text("S").Text("item 4").Text("item 5").SignedInt32(-2);
  encoder.Text("lat").Text("lon").Double(12.5).Word(0x0304).SignedInt32(-4).Int32(0xFFFFFFF0).SignedInt32(-5);
  encoder.SignedInt32(0).Int32(kMarker);
  MemorySource source(encoder.Bytes());
  ExchangeArchive archive(source);
  DesignDocument document;
  document.Serialize(archive);
  EXPECT_EQ(document.docAttr1, 0x0102);
  EXPECT_EQ(document.boundNorth, "N");
  EXPECT_EQ(document.boundSouth, "S");
  EXPECT_EQ(document.boundWest, "item 4");
  EXPECT_EQ(document.boundEast, "item 5");
  EXPECT_EQ(document.docAttr2, -2);
  EXPECT_EQ(document.referenceLatitude, "lat");
  EXPECT_EQ(document.referenceLongitude, "lon");
  EXPECT_EQ(document.referenceAltitude, 12.5);
  EXPECT_EQ(document.docAttr3, 0x0304);
  EXPECT_EQ(document.docAttr4, -4);
  EXPECT_EQ(document.nextPartId, 0xFFFFFFF0u);
  EXPECT_EQ(document.docAttr5, -5);
  EXPECT_TRUE(document.parts.empty());
  EXPECT_EQ(archive.ReadUInt32(), kMarker);
}

// The widths of the records: a reader that takes a 16-bit item as 32 bits, or the other way round,
// ends somewhere else.
TEST(DesignRecordTest, RecordsTakeTheirExactWidth) {
  DesignDocument document;
  for (std::string* text : {&document.boundNorth, &document.boundSouth, &document.boundEast,
                            &document.boundWest, &document.referenceLatitude, &document.referenceLongitude}) {
    text->clear();
  }
  ExchangeEncoder encoder;
  encoder.Document(document);
  ASSERT_EQ(encoder.Size(), 32u + 6u);  // 32 bytes of numbers besides six empty texts
  {
    MemorySource source(encoder.Bytes());
    ExchangeArchive archive(source);
    DesignDocument read;
    read.Serialize(archive);
    EXPECT_EQ(archive.Offset(), encoder.Size());
  }

  DesignPart part;
  part.name.clear();
  part.condition.clear();
  ExchangeEncoder partEncoder;
  partEncoder.Part(part);
  ASSERT_EQ(partEncoder.Size(), 158u + 3u + 7u * 49u);  // numbers, three empty texts, seven empty slots
  MemorySource source(partEncoder.Bytes());
  ExchangeArchive archive(source);
  DesignPart read;
  read.Serialize(archive);
  EXPECT_EQ(archive.Offset(), partEncoder.Size());
  EXPECT_EQ(read.name, "");  // an empty text replaces the default
  EXPECT_EQ(read.condition, "");
}

TEST(DesignPartTest, SevenSlotsWithNamesOfDifferentLengthsKeepInStep) {
  const std::vector<std::string> names = {"",
                                          "a",
                                          "fuselage skin.bmp",
                                          std::string(254, 's'),
                                          std::string(255, 't'),
                                          std::string(1000, 'u'),
                                          "Wing L.1.bmp"};
  DesignPart part;
  for (std::size_t i = 0; i < 7; ++i) {
    part.textureSlots[i].textureName = names[i];
    part.textureSlots[i].flags = static_cast<std::uint16_t>(i);
  }
  part.attr23 = -23;
  ExchangeEncoder encoder;
  encoder.Part(part).Int32(kMarker);
  MemorySource source(encoder.Bytes());
  ExchangeArchive archive(source);
  DesignPart read;
  read.Serialize(archive);
  for (std::size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(read.textureSlots[i].textureName, names[i]) << "slot " << i + 1;
    EXPECT_EQ(read.textureSlots[i].flags, i);
  }
  EXPECT_EQ(read.attr23, -23);
  EXPECT_EQ(archive.ReadUInt32(), kMarker);
}

// Zero or a negative count means that no element follows, in every list of the file.
TEST(DesignRecordTest, NegativeCountsReadAsEmptyLists) {
  test::RandomDesignLimits limits;
  limits.maxPoints = 2;
  limits.maxVertices = 1;
  limits.maxEntries = 1;
  for (const std::int32_t emptyCount : {-1, -2, std::numeric_limits<std::int32_t>::min()}) {
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
      SCOPED_TRACE("count " + std::to_string(emptyCount) + ", seed " + std::to_string(seed));
      test::RandomDesign random(seed, limits);
      const SceneSettings scene = random.Scene(1, 41);
      const DesignDocument design = random.Document();
      ExchangeEncoder encoder;
      encoder.SetEmptyListCount(emptyCount);
      encoder.File(scene, design);
      MemorySource source(encoder.Bytes());
      DesignDocument document;
      SceneSettings loaded;
      ASSERT_EQ(ExchangeLoader(source, document, loaded).status, LoadStatus::kLoaded);
      EXPECT_EQ(FirstDifference(design, document), "");
      EXPECT_EQ(FirstDifference(scene, loaded), "");
    }
  }
}

TEST(DesignDocumentTest, PartsStayInRecordOrder) {
  DesignDocument design;
  for (const std::uint32_t id : {30u, 10u, 20u}) {
    DesignPart part;
    part.partId = id;
    part.name = "part " + std::to_string(id);
    design.parts.push_back(part);
  }
  ExchangeEncoder encoder;
  encoder.Document(design);
  MemorySource source(encoder.Bytes());
  ExchangeArchive archive(source);
  DesignDocument document;
  document.Serialize(archive);
  ASSERT_EQ(document.parts.size(), 3u);
  EXPECT_EQ(document.parts[0].name, "part 30");
  EXPECT_EQ(document.parts[1].name, "part 10");
  EXPECT_EQ(document.parts[2].name, "part 20");
}

}  // namespace
}  // namespace kwc2hx
