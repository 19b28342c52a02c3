#include "shell/ReadErrorText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/DesignDocument.h"
#include "design/ExchangeLoader.h"
#include "exchange/ExchangeSource.h"
#include "support/DesignBuilder.h"
#include "support/ExchangeEncoder.h"

namespace kwc2hx {
namespace {

TEST(ReadErrorText, NamesRecordsAndFieldsInWords) {
  struct Case {
    std::vector<std::string> records;
    std::string item;
    std::string reason;
    std::string text;
  };
  const Case cases[] = {
      {{"part 3 \"Wing\"", "polygon 7", "normal"},
       "unitY",
       "",
       "the exchange file ends early at byte 42, in part 3 \"Wing\", polygon 7, its normal"},
      {{"part 3 \"Wing\"", "polygon 7"},
       "vertexIndices",
       "",
       "the exchange file ends early at byte 42, in part 3 \"Wing\", polygon 7, its vertex indices"},
      {{"part 2 \"Fin\""},
       "points count",
       "",
       "the exchange file ends early at byte 42, in part 2 \"Fin\", its number of points"},
      {{"part 1 \"Fin\""},
       "attr17",
       "",
       "the exchange file ends early at byte 42, in part 1 \"Fin\", its value 17"},
      {{"header"},
       "sceneText1",
       "",
       "the exchange file ends early at byte 42, in the header, its scene text 1"},
      {{"scene entry 4", "entryPoint"},
       "x",
       "",
       "the exchange file ends early at byte 42, in scene entry 4, its entry point"},
      {{}, "magic text", "", "the exchange file ends early at byte 42, in the magic text"},
      {{"document"},
       "parts count",
       "Input/output error",
       "the exchange file cannot be read at byte 42, in the document, its number of parts: Input/output "
       "error"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(
        ReadErrorText(ExchangeError("technical", 42, c.records, c.item, c.reason), UserLanguage::kEnglish),
        c.text);
  }
}

// In German and French the frame is the language's, and the reader's record names and reason stay as
// they come; every piece goes into its place, the offset kept.
TEST(ReadErrorText, FramedInTheUsersLanguage) {
  struct Case {
    UserLanguage language;
    std::vector<std::string> records;
    std::string item;
    std::string reason;
    std::string text;
  };
  const Case cases[] = {
      {UserLanguage::kGerman,
       {"part 3 \"Wing\"", "normal"},
       "unitY",
       "",
       "die Austauschdatei endet vorzeitig bei Byte 42, in part 3 \"Wing\", Feld normal"},
      {UserLanguage::kGerman,
       {"header"},
       "sceneText1",
       "Input/output error",
       "die Austauschdatei kann bei Byte 42 nicht gelesen werden, in dem Dateikopf, Feld scene text 1: "
       "Input/output error"},
      {UserLanguage::kFrench,
       {},
       "",
       "",
       "le fichier d\u2019\u00e9change se termine pr\u00e9matur\u00e9ment \u00e0 l\u2019octet 42, dans ses "
       "premiers octets"},
      {UserLanguage::kFrench,
       {"document"},
       "parts count",
       "",
       "le fichier d\u2019\u00e9change se termine pr\u00e9matur\u00e9ment \u00e0 l\u2019octet 42, dans le "
       "document, son champ number of parts"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadErrorText(ExchangeError("technical", 42, c.records, c.item, c.reason), c.language), c.text);
  }
}

// A file cut inside a polygon's normal, as the loader reports it.
TEST(ReadErrorText, AFileCutInANormal) {
  DesignPart part = test::MakePart("Wing", {test::Point(0, 0, 0)}, {{0}});
  const std::vector<std::byte> whole =
      test::EncodeExchangeFile(test::CurrentScene(), test::MakeDocument({part, part}));
  std::string text;
  for (std::size_t cut = whole.size(); cut > 0 && text.find("its normal") == std::string::npos; --cut) {
    const std::vector<std::byte> bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
    MemorySource source(bytes);
    DesignDocument document;
    SceneSettings scene;
    try {
      ExchangeLoader(source, document, scene);
    } catch (const ExchangeError& e) {
      text = ReadErrorText(e, UserLanguage::kEnglish);
    }
  }
  EXPECT_THAT(text,
              ::testing::MatchesRegex(
                  "the exchange file ends early at byte [0-9]+, in part 2 \"Wing\", polygon 0, its normal"));
}

}  // namespace
}  // namespace kwc2hx
