#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "design/DesignDocument.h"
#include "design/ExchangeLoader.h"
#include "design/FieldForm.h"
#include "exchange/ExchangeArchive.h"
#include "exchange/ExchangeError.h"
#include "support/DesignBuilder.h"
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

// The names of a record's field table, in its order.
template <typename T>
std::vector<std::string> TableOrder() {
  std::vector<std::string> names;
  T record;
  T::Fields(record, [&](const char* name, auto&, FieldForm = FieldForm::kAsTyped) { names.push_back(name); });
  return names;
}

// The fields a reader names, in the order it reads them: for the record cut short after every byte,
// the field its error names first (a nested record by the field that holds it, a list's element by
// the list), repeats left out. `own` is the reader's own scope, left out of the names; errors in
// other scopes are passed over.
std::vector<std::string> ReadOrder(const std::vector<std::byte>& bytes,
                                   const std::function<void(ExchangeSource&)>& read, const std::string& own) {
  // The counted scopes name the elements of these lists.
  const std::vector<std::pair<std::string, std::string>> lists = {
      {"point", "points"}, {"polygon", "polygons"},         {"texture slot", "textureSlots"},
      {"part", "parts"},   {"scene entry", "sceneEntries"},
  };
  std::vector<std::string> names;
  std::vector<std::string> previous;
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    MemorySource source(std::span(bytes.data(), size));
    std::string context;
    try {
      read(source);
      ADD_FAILURE() << "no error at a cut after " << size << " bytes";
    } catch (const ExchangeError& e) {
      const std::string message = e.what();
      const std::size_t open = message.find(" (");
      context = message.substr(open + 2, message.size() - open - 3);
    }
    // "part 3 "Wing", polygon 7, normal: unitY": the scopes, then the field of the item.
    std::vector<std::string> scopes;
    std::string item = context;
    if (const std::size_t colon = context.rfind(": "); colon != std::string::npos) {
      item = context.substr(colon + 2);
      for (std::size_t start = 0, end = 0; start < colon; start = end + 2) {
        end = std::min(context.find(", ", start), colon);
        scopes.push_back(context.substr(start, end - start));
      }
    }
    if (!own.empty()) {
      if (scopes.empty() || scopes.front().rfind(own, 0) != 0) continue;
      scopes.erase(scopes.begin());
    }
    std::vector<std::string> fields;
    if (scopes.empty()) {
      for (std::size_t start = 0, end = 0; start <= item.size(); start = end + 2) {
        end = std::min(item.find(", ", start), item.size());  // "polyAttr6, polyAttr7" is one item
        fields.push_back(item.substr(start, end - start));
      }
    } else {
      std::string scope = scopes.front().substr(0, scopes.front().find(" \""));
      while (!scope.empty() &&
             (std::isdigit(static_cast<unsigned char>(scope.back())) || scope.back() == ' '))
        scope.pop_back();
      fields.push_back(scope);
      for (const auto& [kind, list] : lists) {
        if (scope == kind) fields.back() = list;
      }
    }
    for (std::string& field : fields) {
      if (field.ends_with(" count")) field.resize(field.size() - 6);
    }
    if (fields == previous) continue;  // the next byte of the same item
    previous = fields;
    for (const std::string& field : fields) {
      if (names.empty() || names.back() != field) names.push_back(field);
    }
  }
  return names;
}

template <typename T>
std::vector<std::string> ReadOrder(const std::vector<std::byte>& bytes) {
  const auto read = [](ExchangeSource& source) {
    ExchangeArchive archive(source);
    T().Serialize(archive);
  };
  return ReadOrder(bytes, read, "");
}

// Every read is labelled with the name its field has in the table, and the table lists the fields in
// the order the record holds them, so that the dump shows them in file order.
TEST(DesignRecordTest, TheFieldTablesFollowTheRecords) {
  DesignPolygon polygon;
  polygon.vertexIndices = {1, 2};
  polygon.polyEntries.resize(2);
  DesignPart part;
  part.points.resize(2);
  part.polygons = {polygon, polygon};
  EXPECT_EQ(ReadOrder<DesignPoint>(ExchangeEncoder().Point({}).Bytes()), TableOrder<DesignPoint>());
  EXPECT_EQ(ReadOrder<PartPlacement>(ExchangeEncoder().Placement({}).Bytes()), TableOrder<PartPlacement>());
  EXPECT_EQ(ReadOrder<DesignVector>(ExchangeEncoder().Vector({}).Bytes()), TableOrder<DesignVector>());
  EXPECT_EQ(ReadOrder<TextureSlot>(ExchangeEncoder().Slot({}).Bytes()), TableOrder<TextureSlot>());
  EXPECT_EQ(ReadOrder<DesignPolygon>(ExchangeEncoder().Polygon(polygon).Bytes()),
            TableOrder<DesignPolygon>());
  EXPECT_EQ(ReadOrder<SceneEntry>(ExchangeEncoder().SceneEntry({}).Bytes()), TableOrder<SceneEntry>());
  const auto readPart = [](ExchangeSource& source) {
    ExchangeArchive archive(source);
    DesignPart().Serialize(archive);
  };
  EXPECT_EQ(ReadOrder(ExchangeEncoder().Part(part).Bytes(), readPart, "part"), TableOrder<DesignPart>());

  // The document and the header from a whole file, of a version that holds every header item.
  const SceneSettings scene = test::CurrentScene();
  DesignDocument document;
  document.parts = {part, part};
  const std::vector<std::byte> file = test::EncodeExchangeFile(scene, document);
  const auto load = [](ExchangeSource& source) {
    DesignDocument loadedDocument;
    SceneSettings loadedScene;
    // Cut within its magic, a file is no exchange file at all: a scope of its own, passed over.
    if (ExchangeLoader(source, loadedDocument, loadedScene).status == LoadStatus::kWrongMagic)
      throw ExchangeError("no exchange file (magic text)", 0);
  };
  EXPECT_EQ(ReadOrder(file, load, "document"), TableOrder<DesignDocument>());
  std::vector<std::string> header = ReadOrder(file, load, "header");
  header.push_back("sceneEntries");  // read after the document
  EXPECT_EQ(header, TableOrder<SceneSettings>());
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
