#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "LargestAllocation.h"
#include "design/ExchangeLoader.h"
#include "exchange/ExchangeError.h"
#include "support/DesignBuilder.h"
#include "support/ExchangeEncoder.h"

namespace kwc2hx {
namespace {

using test::ExchangeEncoder;
using ::testing::HasSubstr;

// Far more than a file of a few kilobytes can justify, far less than a trusted count would take.
constexpr std::size_t kAllocationLimit = 1 << 20;

// A small but complete file: two parts with points, polygons, entries and texture names.
ExchangeEncoder SmallFile() {
  SceneSettings scene = test::CurrentScene();
  scene.sceneText1 = "scene";
  DesignDocument document;
  DesignPart wing;
  wing.name = "Wing L.1";
  for (int i = 0; i < 3; ++i) {
    DesignPoint point;
    point.Set(i, -i, 0.5 * i);
    wing.points.push_back(point);
  }
  DesignPolygon polygon;
  polygon.vertexIndices = {0, 1, 2};
  polygon.polyEntries = {{1, 2, 3, 4, 5, 6, 7, 8}};
  polygon.texture.textureName = "wing.bmp";
  wing.polygons = {polygon, polygon};
  wing.textureSlots[3].textureName = "slot";
  DesignPart fin;
  fin.name = "Fin";
  fin.points.resize(1);
  fin.polygons.resize(1);
  fin.polygons[0].vertexIndices = {0};
  document.parts = {wing, fin};
  ExchangeEncoder encoder;
  encoder.File(scene, document);
  return encoder;
}

struct Outcome {
  bool failed = false;
  LoadStatus status = LoadStatus::kLoaded;
  std::uint64_t offset = 0;
  std::string message;
  std::size_t largestAllocation = 0;
};

Outcome Load(const std::vector<std::byte>& bytes) {
  Outcome outcome;
  DesignDocument document;
  SceneSettings scene;
  MemorySource source(bytes);
  test::ResetLargestAllocation();
  try {
    outcome.status = ExchangeLoader(source, document, scene).status;
  } catch (const ExchangeError& e) {
    outcome.failed = true;
    outcome.offset = e.Offset();
    outcome.message = e.what();
  }
  outcome.largestAllocation = test::LargestAllocation();
  return outcome;
}

// Cut after every byte: each cut is the end-of-data error at the start of the item it cuts into.
// The items lie end to end, so the byte named only moves forward and always to where the cut is.
TEST(DamagedFileTest, TruncationAtEveryByteNamesTheByte) {
  const std::vector<std::byte> whole = SmallFile().Bytes();
  ASSERT_FALSE(Load(whole).failed);
  std::uint64_t previous = 0;
  for (std::size_t size = 0; size < whole.size(); ++size) {
    SCOPED_TRACE("cut after " + std::to_string(size) + " bytes");
    const Outcome outcome = Load(std::vector<std::byte>(whole.begin(), whole.begin() + size));
    // Cut within its magic (a length byte and "KWCAD"), a file is no exchange file, not one that ends early.
    if (size < 6) {
      EXPECT_FALSE(outcome.failed);
      EXPECT_EQ(outcome.status, LoadStatus::kWrongMagic);
      continue;
    }
    ASSERT_TRUE(outcome.failed);
    EXPECT_LE(outcome.offset, size);
    EXPECT_GE(outcome.offset, previous);
    if (outcome.offset != previous) {
      EXPECT_EQ(outcome.offset, size);
    }
    EXPECT_THAT(outcome.message,
                HasSubstr("the exchange file ends early at byte " + std::to_string(outcome.offset) + " ("));
    previous = outcome.offset;
  }
}

// A cut names the records it lies in, nested records by the field that holds them, and the field.
TEST(DamagedFileTest, ACutNamesTheRecordAndTheField) {
  const ExchangeEncoder file = SmallFile();
  const auto mark = [&](const std::string& kind) -> std::ptrdiff_t {
    if (kind == "end") return static_cast<std::ptrdiff_t>(file.Size());
    // The first count of its kind: of the document, of part 1, or of polygon 0 of part 1.
    const auto& counts = file.Counts();
    const auto found =
        std::find_if(counts.begin(), counts.end(), [&](const auto& m) { return m.kind == kind; });
    EXPECT_NE(found, counts.end()) << kind;
    return found == counts.end() ? 0 : static_cast<std::ptrdiff_t>(found->offset);
  };
  struct Case {
    const char* mark;
    std::ptrdiff_t item;  // where the item starts, from the mark
    const char* context;
  };
  const std::vector<Case> cases = {
      {"part count", 4 + 4 + 8, "part 1, placement, position: y"},
      {"vertex count", 4 + 4, "part 1 \"Wing L.1\", polygon 0: vertexIndices"},  // the second index
      {"vertex count", 4 + 12 + 4 + 16, "part 1 \"Wing L.1\", polygon 0, normal: unitY"},
      {"vertex count", 4 + 12 + 4 + 56 + 16 + 9, "part 1 \"Wing L.1\", polygon 0, texture: slotAttr1"},
      {"entry count", -4, "part 1 \"Wing L.1\", polygon 0: polyAttr6, polyAttr7"},
      {"entry count", 0, "part 1 \"Wing L.1\", polygon 0: polyEntries count"},
      // The last part's record ends with its seventh slot and attr23; four scene entries of 41 bytes follow.
      {"end", -4 * 41 - 4 - 2, "part 2 \"Fin\", texture slot 7: flags"},
      {"end", -4 * 41 - 4, "part 2 \"Fin\": attr23"},
      {"end", -41 + 4 + 4, "scene entry 4, entryPoint: x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.context);
    const auto itemStart = static_cast<std::size_t>(mark(c.mark) + c.item);
    const Outcome outcome =
        Load(std::vector<std::byte>(file.Bytes().begin(), file.Bytes().begin() + itemStart + 1));
    EXPECT_EQ(outcome.message,
              "the exchange file ends early at byte " + std::to_string(itemStart) + " (" + c.context + ")");
  }
}

// Any byte changed to any of a few values: the file loads, or fails with a message naming a byte;
// nothing allocates more than the file could hold.
TEST(DamagedFileTest, CorruptionFailsCleanlyOrLoads) {
  const std::vector<std::byte> whole = SmallFile().Bytes();
  for (std::size_t position = 0; position < whole.size(); ++position) {
    for (const std::uint8_t value : {0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF}) {
      std::vector<std::byte> bytes = whole;
      bytes[position] = static_cast<std::byte>(value);
      const Outcome outcome = Load(bytes);
      if (outcome.failed) {
        ASSERT_THAT(outcome.message, HasSubstr("at byte " + std::to_string(outcome.offset)))
            << "byte " << position << " set to " << int{value};
      }
      ASSERT_LT(outcome.largestAllocation, kAllocationLimit)
          << "byte " << position << " set to " << int{value};
    }
  }
}

TEST(DamagedFileTest, AHugeCountInATinyFileFailsAtTheEndOfTheData) {
  const ExchangeEncoder file = SmallFile();
  ASSERT_LT(file.Size(), 4096u);
  for (const char* kind : {"part count", "point count", "polygon count", "vertex count", "entry count"}) {
    for (const std::uint32_t count : {0x7FFFFFFFu, 0x10000000u, 100000u}) {
      SCOPED_TRACE(std::string(kind) + " " + std::to_string(count));
      const auto mark = std::find_if(file.Counts().begin(), file.Counts().end(),
                                     [&](const test::CountMark& m) { return m.kind == kind; });
      ASSERT_NE(mark, file.Counts().end());
      std::vector<std::byte> bytes = file.Bytes();
      for (int i = 0; i < 4; ++i) bytes[mark->offset + i] = static_cast<std::byte>(count >> (8 * i));
      const Outcome outcome = Load(bytes);
      EXPECT_TRUE(outcome.failed);
      EXPECT_THAT(outcome.message, HasSubstr("the exchange file ends early"));
      EXPECT_LT(outcome.largestAllocation, kAllocationLimit);
    }
  }
}

// A big part's lists are taken in pieces of at most 2 MiB, each at its final size rather than grown by
// doubling: the 32-bit plug-in has room neither for one block of a huge part nor for the difference.
TEST(DamagedFileTest, ListsAreTakenInPiecesAtTheirSize) {
  constexpr std::size_t kPolygons = 5000;
  constexpr std::size_t kPoints = 100'000;  // more than one piece
  static_assert(kPoints > ChunkedList<DesignPoint>::kPerChunk);
  DesignDocument document;
  DesignPart part;
  for (std::size_t i = 0; i < kPoints; ++i) part.points.push_back(test::Point(i, 0, 0));
  part.polygons.resize(kPolygons);
  document.parts.push_back(part);
  const Outcome outcome = Load(test::EncodeExchangeFile(test::CurrentScene(), document));
  ASSERT_FALSE(outcome.failed) << outcome.message;
  EXPECT_LE(outcome.largestAllocation, ChunkedList<DesignPoint>::kChunkBytes);
  EXPECT_EQ(outcome.largestAllocation,
            std::max(std::min(kPolygons, ChunkedList<DesignPolygon>::kPerChunk) * sizeof(DesignPolygon),
                     ChunkedList<DesignPoint>::kPerChunk * sizeof(DesignPoint)));
}

TEST(DamagedFileTest, AHugeTextLengthFailsAtTheEndOfTheData) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> prefix;
  };
  const std::vector<Case> cases = {
      {"32-bit length", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
      {"16-bit length", {0xFF, 0xFD, 0xFF}},
      {"Unicode, 32-bit length", {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExchangeEncoder encoder;
    encoder.Text("KWCAD").SignedInt32(0).SignedInt32(88);
    const std::size_t textStart = encoder.Size();
    encoder.Block(c.prefix).Block(std::vector<std::uint8_t>(200, 'a'));
    const Outcome outcome = Load(encoder.Bytes());
    EXPECT_TRUE(outcome.failed);
    EXPECT_EQ(outcome.offset, textStart);
    EXPECT_THAT(outcome.message, HasSubstr("header: sceneText1"));
    EXPECT_LT(outcome.largestAllocation, kAllocationLimit);
  }
}

}  // namespace
}  // namespace kwc2hx
