#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/ExchangeLoader.h"
#include "support/DesignListing.h"
#include "support/ExchangeEncoder.h"
#include "support/RandomDesign.h"

namespace kwc2hx {
namespace {

using test::FirstDifference;
using test::TextEncoding;
using test::TextLength;

// What the loader must leave: the file's values where the version holds them, the earlier values
// elsewhere, and the scene entries reset when the file has none.
SceneSettings Expected(const SceneSettings& before, const SceneSettings& file) {
  const test::HeaderLayout layout = test::LayoutOfVersion(file.formatMajor, file.formatMinor);
  SceneSettings expected = before;
  expected.formatMajor = file.formatMajor;
  expected.formatMinor = file.formatMinor;
  if (layout.texts12) {
    expected.sceneText1 = file.sceneText1;
    expected.sceneText2 = file.sceneText2;
  }
  if (layout.texts34) {
    expected.sceneText3 = file.sceneText3;
    expected.sceneText4 = file.sceneText4;
  }
  if (layout.value) expected.sceneValue = file.sceneValue;
  if (layout.flag) expected.sceneFlag = file.sceneFlag;
  if (layout.text5) expected.sceneText5 = file.sceneText5;
  for (std::size_t i = 0; i < expected.sceneEntries.size(); ++i) {
    SceneEntry& entry = expected.sceneEntries[i];
    if (layout.sceneEntries) {
      entry = file.sceneEntries[i];
    } else {
      entry.entryWord = 0;
      entry.entryPoint.Set(0.0, 0.0, 0.0);
      entry.entryText.clear();
      entry.entryValue = 1.0;
    }
  }
  return expected;
}

// Random designs of every header version, in every text form, written by the encoder and read back
// bit for bit; the settings carry over from one load to the next as they would in the host.
TEST(RoundTripTest, RandomDesignsOfEveryVersionReadBackExactly) {
  const std::vector<std::pair<std::int32_t, std::int32_t>> versions = {
      {0, 80}, {0, 87}, {0, 94}, {1, 2}, {1, 3}, {1, 41}, {2, 0}, {0, 991}, {1, 0}, {-1, 95}};
  const std::vector<TextEncoding> encodings = {{TextLength::kShortest, false}, {TextLength::kWord, false},
                                               {TextLength::kDword, false},    {TextLength::kShortest, true},
                                               {TextLength::kWord, true},      {TextLength::kDword, true}};
  SceneSettings scene;
  for (std::uint64_t seed = 1; seed <= 300; ++seed) {
    test::RandomDesign random(seed);
    const SceneSettings file = seed % 3 == 0 ? random.Scene()
                                             : random.Scene(versions[seed % versions.size()].first,
                                                            versions[seed % versions.size()].second);
    const DesignDocument design = random.Document();
    const TextEncoding encoding = encodings[seed % encodings.size()];
    SCOPED_TRACE("seed " + std::to_string(seed) + ", version " + std::to_string(file.formatMajor) + "." +
                 std::to_string(file.formatMinor));
    const auto bytes = test::EncodeExchangeFile(file, design, encoding);
    const SceneSettings expected = Expected(scene, file);
    MemorySource source(bytes);
    DesignDocument document;
    ASSERT_EQ(ExchangeLoader(source, document, scene).status, LoadStatus::kLoaded);
    ASSERT_EQ(FirstDifference(design, document), "");
    ASSERT_EQ(FirstDifference(expected, scene), "");
  }
}

}  // namespace
}  // namespace kwc2hx
