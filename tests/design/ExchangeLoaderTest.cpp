/*
 * Checks what a load leaves behind in a DesignDocument and a SceneSettings for good, cut short,
 * foreign and missing input. Most tests build the bytes with ExchangeEncoder, pass them to Load,
 * and compare the two objects with the values that went in. The scene is an in-out argument: its
 * entries are reset by each load tried here, while its other values change only when the file
 * holds them, so tests fill it beforehand to tell kept values from read ones. The fixture at the
 * end repeats the work with real paths on disk.
 */
#include "design/ExchangeLoader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "exchange/ExchangeError.h"
#include "support/DesignBuilder.h"
#include "support/DesignListing.h"
#include "support/ExchangeEncoder.h"
#include "support/RandomDesign.h"
#include "texts/CompiledTexts.h"
#include "texts/TextId.h"

namespace kwc2hx {
namespace {

using test::ExchangeEncoder;
using test::FirstDifference;

// The source lives only for this call, so everything a test looks at afterwards must already be in
// the document, the scene or the returned result. By default every part keeps its geometry.
LoadResult Load(const std::vector<std::byte>& bytes, DesignDocument& document, SceneSettings& scene,
                std::size_t partsHeldWhole = DesignDocument::kAllParts) {
  MemorySource source(bytes);
  return ExchangeLoader(source, document, scene, partsHeldWhole);
}

// Settings as an earlier load could have left them.
SceneSettings EarlierScene() {
  SceneSettings scene;
  // No test here writes version 9.9 to a file, so finding it after a load shows that the header
  // was not read.
  scene.formatMajor = 9;
  scene.formatMinor = 9;
  scene.sceneText1 = "old 1";
  scene.sceneText2 = "old 2";
  scene.sceneText3 = "old 3";
  scene.sceneText4 = "old 4";
  scene.sceneValue = -3.0;
  scene.sceneFlag = 77;
  scene.sceneText5 = "old 5";
  for (SceneEntry& entry : scene.sceneEntries) {
    entry.entryWord = 99;
    // Set leaves the tag alone, so 5 must survive a reset that zeroes the coordinates.
    entry.entryPoint.tag = 5;
    entry.entryPoint.Set(9.0, 8.0, 7.0);
    entry.entryText = "old entry";
    entry.entryValue = 4.0;
  }
  return scene;
}

// The smallest document that still shows a misplaced read: an attribute, a part name and a point
// count to compare, with no polygons.
DesignDocument OnePartDocument() {
  DesignDocument document;
  document.docAttr1 = 0x1234;
  DesignPart part;
  part.name = "Wing L.1";
  DesignPoint point;
  point.Set(1.0, 2.0, 3.0);
  part.points = {point, point};
  document.parts.push_back(part);
  return document;
}

// The header items each version holds, written out here item by item.
TEST(ExchangeLoaderTest, HeaderItemsFollowTheVersionGates) {
  struct Case {
    std::int32_t major, minor;
    bool texts12, texts34, value, flag, text5, entries;
  };
  // Apart from the flag and the entries, an item is present when the major version is above 0 or
  // the minor version reaches the item's own threshold: 81 for the value, 88 and 94 for the text
  // pairs, 991 for the fifth text. So -2.995 has the fifth text through its minor number, and 1.-1
  // has it through its major number.
  const std::vector<Case> cases = {
      {0, 80, false, false, false, false, false, false},  // the document follows the minor version
      {0, 81, false, false, true, false, false, false},
      {0, 87, false, false, true, false, false, false},  // the scene value only
      {0, 88, true, false, true, false, false, false},
      {0, 93, true, false, true, false, false, false},
      {0, 94, true, true, true, false, false, false},
      {0, 990, true, true, true, false, false, false},
      {0, 991, true, true, true, false, true, false},
      {1, 0, true, true, true, false, true, false},  // the flag needs both numbers above 0
      {1, 2, true, true, true, true, true, false},
      {1, 3, true, true, true, true, true, true},  // scene entries from version 1.3
      {1, 41, true, true, true, true, true, true},
      {2, 0, true, true, true, false, true, true},
      {1, -1, true, true, true, false, true, false},  // signed comparisons
      {2, -7, true, true, true, false, true, true},
      {-1, 100, true, true, true, false, false, false},
      {-2, 995, true, true, true, false, true, false},
      {0, -5, false, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("version " + std::to_string(c.major) + "." + std::to_string(c.minor));
    ExchangeEncoder encoder;
    encoder.Text("KWCAD").SignedInt32(c.major).SignedInt32(c.minor);
    // The order of these writes is the file's layout. The flag and the fifth text stand between
    // the value and the document, and the scene entries come only after the document.
    if (c.texts12) encoder.Text("text one").Text("text two");
    if (c.texts34) encoder.Text("text three").Text("text four");
    if (c.value) encoder.Double(2.5);
    if (c.flag) encoder.Int32(0xF1A6);
    if (c.text5) encoder.Text("text five");
    encoder.Document(OnePartDocument());
    if (c.entries) {
      for (std::uint32_t i = 0; i < 4; ++i) {
        DesignPoint point;
        point.tag = 100 + i;
        // Each entry gets its own numbers, so swapped entries or fields show up. Entry 2 has word
        // 12, tag 102, point (2, 4, 6) and text "entry 2".
        point.Set(i, 2.0 * i, 3.0 * i);
        encoder.Int32(10 + i).Point(point).Text("entry " + std::to_string(i)).Double(0.5 * i);
      }
    }
    // The file ends right here: a reader that takes an item the version lacks fails at the end.

    SceneSettings scene = EarlierScene();
    // Load changes the scene in place, so this copy is what items absent from the file are
    // compared with.
    const SceneSettings before = scene;
    DesignDocument document;
    ASSERT_EQ(Load(encoder.Bytes(), document, scene).status, LoadStatus::kLoaded);

    EXPECT_EQ(scene.formatMajor, c.major);
    EXPECT_EQ(scene.formatMinor, c.minor);
    EXPECT_EQ(scene.sceneText1, c.texts12 ? "text one" : before.sceneText1);
    EXPECT_EQ(scene.sceneText2, c.texts12 ? "text two" : before.sceneText2);
    EXPECT_EQ(scene.sceneText3, c.texts34 ? "text three" : before.sceneText3);
    EXPECT_EQ(scene.sceneText4, c.texts34 ? "text four" : before.sceneText4);
    EXPECT_EQ(scene.sceneValue, c.value ? 2.5 : before.sceneValue);
    EXPECT_EQ(scene.sceneFlag, c.flag ? 0xF1A6u : before.sceneFlag);
    EXPECT_EQ(scene.sceneText5, c.text5 ? "text five" : before.sceneText5);
    for (std::uint32_t i = 0; i < 4; ++i) {
      const SceneEntry& entry = scene.sceneEntries[i];
      // Entries never keep their earlier values: they come from the file or are reset to word 0,
      // point 0, empty text and value 1.0. The 99 and 4.0 set beforehand must be gone in both
      // cases.
      EXPECT_EQ(entry.entryWord, c.entries ? 10 + i : 0u);
      EXPECT_EQ(entry.entryPoint.tag, c.entries ? 100 + i : 5u);  // the reset keeps the tag
      EXPECT_EQ(entry.entryPoint.x, c.entries ? i : 0.0);
      EXPECT_EQ(entry.entryPoint.z, c.entries ? 3.0 * i : 0.0);
      EXPECT_EQ(entry.entryText, c.entries ? "entry " + std::to_string(i) : "");
      EXPECT_EQ(entry.entryValue, c.entries ? 0.5 * i : 1.0);
    }
    EXPECT_EQ(document.docAttr1, 0x1234);
    ASSERT_EQ(document.parts.size(), 1u);
    EXPECT_EQ(document.parts[0].name, "Wing L.1");
    EXPECT_EQ(document.parts[0].points.size(), 2u);
  }
}

// The two versions end differently: 1.41 with the scene entries, 0.80 with the document. In the
// second case the extra bytes stand where a newer version would have its entries, and they must
// not be taken for them.
TEST(ExchangeLoaderTest, BytesAfterTheLastItemAreIgnored) {
  for (const auto& [major, minor] : std::vector<std::pair<int, int>>{{1, 41}, {0, 80}}) {
    SceneSettings scene;
    scene.formatMajor = major;
    scene.formatMinor = minor;
    ExchangeEncoder encoder;
    encoder.File(scene, OnePartDocument()).Text("anything").Int32(0xFFFFFFFF);
    SceneSettings loaded;
    DesignDocument document;
    EXPECT_EQ(Load(encoder.Bytes(), document, loaded).status, LoadStatus::kLoaded);
    EXPECT_EQ(document.parts.size(), 1u);
  }
}

TEST(ExchangeLoaderTest, AWrongMagicStopsBeforeTheHeader) {
  // The magic has to match exactly: other case, one letter fewer, one letter more, a trailing
  // space and an empty text are all refused.
  for (const std::string magic : {"kwcad", "KWCAd", "KWCA", "KWCADX", "KWCAD ", ""}) {
    SCOPED_TRACE("magic \"" + magic + "\"");
    const SceneSettings scene = test::CurrentScene();
    ExchangeEncoder encoder;
    // Version 3.7 differs from the 9.9 already in the scene, so a header read in spite of the
    // wrong magic would show below.
    encoder.Text(magic).SignedInt32(3).SignedInt32(7);
    encoder.Document(OnePartDocument());

    SceneSettings loaded = EarlierScene();
    DesignDocument document;
    // A wrong magic is reported through the status, unlike a file that ends early, which makes the
    // loader throw an ExchangeError.
    EXPECT_EQ(Load(encoder.Bytes(), document, loaded).status, LoadStatus::kWrongMagic);
    EXPECT_EQ(loaded.formatMajor, 9);
    EXPECT_EQ(loaded.formatMinor, 9);
    EXPECT_EQ(loaded.sceneEntries[2].entryWord, 0u);  // reset all the same
    EXPECT_EQ(loaded.sceneEntries[2].entryValue, 1.0);
    EXPECT_TRUE(document.parts.empty());
  }
}

TEST(ExchangeLoaderTest, TheMagicMayComeInTheUnicodeForm) {
  const SceneSettings scene = test::CurrentScene();
  // The second encoding value asks for UTF-16 texts. The magic and the part name must come back as
  // the same one-byte characters as in the plain form.
  const auto bytes = test::EncodeExchangeFile(scene, OnePartDocument(), {test::TextLength::kShortest, true});
  SceneSettings loaded;
  DesignDocument document;
  EXPECT_EQ(Load(bytes, document, loaded).status, LoadStatus::kLoaded);
  EXPECT_EQ(document.parts.at(0).name, "Wing L.1");
}

// Values a file lacks keep what the earlier load left; the scene entries are reset every time.
TEST(ExchangeLoaderTest, SceneSettingsKeepTheirValuesAcrossLoads) {
  test::RandomDesign random(7);
  SceneSettings full = random.Scene(1, 41);
  SceneSettings scene;
  DesignDocument first;
  // The bytes are encoded before Load starts to fill the document, so the same empty document can
  // serve as both input and output.
  ASSERT_EQ(Load(test::EncodeExchangeFile(full, first), first, scene).status, LoadStatus::kLoaded);
  EXPECT_EQ(FirstDifference(full, scene), "");

  SceneSettings old;
  old.formatMajor = 0;
  old.formatMinor = 80;
  DesignDocument second;
  ASSERT_EQ(Load(test::EncodeExchangeFile(old, second), second, scene).status, LoadStatus::kLoaded);
  // Version 0.80 has none of the optional header items, so everything but the version and the
  // entries must still be what the first load read.
  SceneSettings expected = full;
  expected.formatMajor = 0;
  expected.formatMinor = 80;
  for (SceneEntry& entry : expected.sceneEntries) {
    entry.entryWord = 0;
    // The tag is left out on purpose: a reset keeps it, so the expected entries still carry the
    // tags of the first file.
    entry.entryPoint.Set(0.0, 0.0, 0.0);
    entry.entryText.clear();
    entry.entryValue = 1.0;
  }
  EXPECT_EQ(FirstDifference(expected, scene), "");

  // A missing file resets the entries too, and changes nothing else.
  ASSERT_EQ(Load(test::EncodeExchangeFile(full, first), first, scene).status, LoadStatus::kLoaded);
  // The full file has just been loaded again, so the entries are filled once more and the reset by
  // the failed load can be seen.
  DesignDocument third;
  EXPECT_EQ(ExchangeLoader("/nonexistent/kwplugin.kwc", third, scene).status, LoadStatus::kCannotOpen);
  // No header was read this time, so the version stays at the 1.41 of the load before.
  expected.formatMajor = 1;
  expected.formatMinor = 41;
  EXPECT_EQ(FirstDifference(expected, scene), "");
  EXPECT_TRUE(third.parts.empty());
}

// Parts beyond those held whole are read and checked in their place, all their own values kept, but
// not their points and polygons; what comes after them reads as before.
TEST(ExchangeLoaderTest, PartsBeyondThoseHeldWholeKeepNoGeometry) {
  test::RandomDesign random(11);
  DesignDocument design = random.Document();
  while (design.parts.size() < 4) design.parts.push_back(random.Part());
  // Exactly four parts, so that with two held whole there are two on each side of the limit, and
  // the last one is part 4 in messages.
  design.parts.resize(4);
  for (DesignPart& part : design.parts) {
    part.points.resize(3);
    part.polygons.resize(2);
    // The indices 0 to 2 fit the three points set above.
    part.polygons[1].vertexIndices = {0, 1, 2};
  }
  const SceneSettings written = random.Scene(1, 41);
  test::ExchangeEncoder encoder;
  encoder.File(written, design);
  const std::vector<std::byte>& bytes = encoder.Bytes();

  DesignDocument document;
  SceneSettings scene;
  ASSERT_EQ(Load(bytes, document, scene, 2).status, LoadStatus::kLoaded);
  DesignDocument expected = design;
  // Only the points and polygons of parts 3 and 4 go. Their names and other values stay in the
  // comparison, which would fail if a whole part were dropped.
  for (std::size_t i = 2; i < expected.parts.size(); ++i) {
    expected.parts[i].points.clear();
    expected.parts[i].polygons.clear();
  }
  EXPECT_EQ(FirstDifference(expected, document), "");
  // The scene entries follow the document, so they match only if the geometry that was not kept
  // was still read to its exact end.
  EXPECT_EQ(FirstDifference(written, scene), "");

  // A part beyond them that ends in its last polygon is named as it would be in a whole load.
  const auto lastPolygons =
      std::find_if(encoder.Counts().rbegin(), encoder.Counts().rend(),
                   [](const test::CountMark& mark) { return mark.kind == "polygon count"; });
  ASSERT_NE(lastPolygons, encoder.Counts().rend());
  // The cut lies 200 bytes past the start of the last polygon count. It has to fall inside one of
  // part 4's polygons, or the message would name no polygon and the check below would fail.
  const std::vector<std::byte> cut(bytes.begin(), bytes.begin() + lastPolygons->offset + 200);
  std::string whole, partly;
  for (const auto& [held, message] :
       {std::pair{DesignDocument::kAllParts, &whole}, {std::size_t{2}, &partly}}) {
    DesignDocument again;
    SceneSettings againScene;
    // If a load does not throw, its message stays empty and the comparisons below fail.
    try {
      Load(cut, again, againScene, held);
    } catch (const ExchangeError& e) {
      *message = e.what();
    }
  }
  // Parts are numbered from 1 in messages, so index 3 is "part 4".
  EXPECT_THAT(whole, ::testing::HasSubstr("part 4"));
  EXPECT_THAT(whole, ::testing::HasSubstr(", polygon "));
  EXPECT_EQ(partly, whole);
}

// Gives each test a directory of its own under the system's temporary directory. SetUp creates it
// before the test body and TearDown removes it with all its contents. The test's name is part of
// the path, so tests of this fixture do not share files, and a directory that already exists is
// not an error.
class ExchangeFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ = std::filesystem::temp_directory_path() /
                 ("kwc2hx-loader-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(directory_);
  }
  void TearDown() override { std::filesystem::remove_all(directory_); }

  std::filesystem::path directory_;
};

TEST_F(ExchangeFileTest, AFileReadsLikeTheSameBytesInMemory) {
  test::RandomDesign random(11);
  const SceneSettings scene = random.Scene(1, 41);
  DesignDocument design = random.Document();
  std::vector<std::byte> bytes;
  // Several fills of the file's buffer.
  while ((bytes = test::EncodeExchangeFile(scene, design)).size() < 3 * 4096)
    design.parts.push_back(random.Part());
  const auto path = directory_ / "kwplugin.kwc";
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the loader opens the path. Binary mode keeps newline bytes as they are on every platform.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());

  SceneSettings loaded;
  DesignDocument document;
  const LoadResult result = ExchangeLoader(path.string(), document, loaded);
  ASSERT_EQ(result.status, LoadStatus::kLoaded) << EnglishText(result.reason);
  EXPECT_EQ(FirstDifference(design, document), "");
  EXPECT_EQ(FirstDifference(scene, loaded), "");
}

// The system's reason stays its own words, whatever the user's language; ours is a text of the tables.
TEST_F(ExchangeFileTest, AMissingFileOrADirectoryCannotBeOpened) {
  struct Case {
    const char* name;
    std::filesystem::path path;
    TextId id;  // none: the system's words
    const char* reason;
  };
  // The second path exists, as SetUp made it. On Linux a directory can be opened for reading and
  // fails only when read, so a successful open does not prove that the path is a file.
  const std::vector<Case> cases = {
      {"missing", directory_ / "missing.kwc", TextId(), "No such file"},
      {"a directory", directory_, "IDS_IS_A_DIRECTORY"_text, "it is a directory, not a file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneSettings scene;
    DesignDocument document;
    const LoadResult result = ExchangeLoader(c.path.string(), document, scene);
    EXPECT_EQ(result.status, LoadStatus::kCannotOpen);
    EXPECT_EQ(result.reason.Id(), c.id);
    // Only a part of the text is compared, as the system's own wording may go on after "No such
    // file".
    EXPECT_THAT(EnglishText(result.reason), ::testing::HasSubstr(c.reason));
    EXPECT_TRUE(document.parts.empty());
  }
}

}  // namespace
}  // namespace kwc2hx
