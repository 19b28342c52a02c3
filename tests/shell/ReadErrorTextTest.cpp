/*
 * Checks the sentence ReadErrorText makes of an ExchangeError in English, German and French. The
 * first two tests build the errors by hand, at a fixed offset, and compare whole sentences. The
 * later ones get real errors by loading an encoded exchange file cut short, which ties the wording
 * to the records the loader really opens. A kind of record the loader gains therefore has to be
 * listed here and given its words in the translations.
 */
#include "shell/ReadErrorText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "design/DesignDocument.h"
#include "design/ExchangeLoader.h"
#include "exchange/ExchangeSource.h"
#include "support/DesignBuilder.h"
#include "support/ExchangeEncoder.h"
#include "texts/TextId.h"

namespace kwc2hx {
namespace {

// One hand-made error and the sentence expected for it. The records run from the outermost to the
// innermost, the item is the field being read, and an absent reason means the file ended early,
// while a present one means it could not be read.
struct Case {
  UserLanguage language;
  std::vector<ExchangeRecord> records;
  std::string item;
  std::optional<Message> reason;
  std::string text;
};

// Offset 42 and the text "technical" are the same for each case. None of the expected sentences
// holds "technical", so a sentence that fell back on the error's own text would fail the
// comparison.
void ExpectTexts(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReadErrorText(ExchangeError("technical", 42, c.records, c.item, c.reason), c.language), c.text);
  }
}

// A part carries a number and a name, which is shown in quotes after the number. A polygon has
// only its number, and records such as "normal" have neither.
const ExchangeRecord kWing{"part", 3, "Wing"};
const ExchangeRecord kPolygon7{"polygon", 7};

// English turns a stored field name into words: "vertexIndices" becomes "its vertex indices", and
// "attr17" becomes "its value 17". Inside a normal, a position or an entry point the sentence
// stops at that record, so "unitY" and "y" do not appear in it.
TEST(ReadErrorText, NamesRecordsAndFieldsInWords) {
  const UserLanguage english = UserLanguage::kEnglish;
  ExpectTexts({
      {english,
       {kWing, kPolygon7, {"normal"}},
       "unitY",
       {},
       "the exchange file ends early at byte 42, in part 3 \"Wing\", polygon 7, its normal"},
      {english,
       {kWing, kPolygon7},
       "vertexIndices",
       {},
       "the exchange file ends early at byte 42, in part 3 \"Wing\", polygon 7, its vertex indices"},
      {english,
       {{"part", 2, "Fin"}},
       "points count",
       {},
       "the exchange file ends early at byte 42, in part 2 \"Fin\", its number of points"},
      {english,
       {{"part", 1, "Fin"}},
       "attr17",
       {},
       "the exchange file ends early at byte 42, in part 1 \"Fin\", its value 17"},
      {english,
       {{"part", 1}, {"placement"}, {"position"}},
       "y",
       {},
       "the exchange file ends early at byte 42, in part 1, its placement, its position"},
      {english,
       {{"header"}},
       "sceneText1",
       {},
       "the exchange file ends early at byte 42, in the header, its scene text 1"},
      {english,
       {{"scene entry", 4}, {"entryPoint"}},
       "x",
       {},
       "the exchange file ends early at byte 42, in scene entry 4, its entry point"},
      {english, {}, "magic text", {}, "the exchange file ends early at byte 42, in the magic text"},
      {english,
       {{"document"}},
       "parts count",
       Message("Input/output error"),
       "the exchange file cannot be read at byte 42, in the document, its number of parts: Input/output "
       "error"},
      {english,
       {{"part", 1}, {"texture slot", 2}},
       "flags",
       Message("IDS_READ_ERROR"_text),
       "the exchange file cannot be read at byte 42, in part 1, texture slot 2, its flags: read error"},
  });
}

// German and French name the records in their words and a field by its stored name in their quotes; a
// part's name is shown as the characters its bytes stand for, the system's reason as it came.
TEST(ReadErrorText, SaidWhollyInTheUsersLanguage) {
  const UserLanguage german = UserLanguage::kGerman;
  const UserLanguage french = UserLanguage::kFrench;
  // The byte FC in "Fl\xFCgel" is the Windows-1252 ü and has to come out as the two UTF-8 bytes of
  // "Flügel". With no records the field follows "in" directly, and with no field either the French
  // text speaks of the file's first bytes.
  ExpectTexts({
      {german,
       {kWing, kPolygon7, {"normal"}},
       "unitY",
       {},
       "Die Austauschdatei endet vorzeitig bei Byte 42, in Teil 3 „Wing“, Polygon 7, Normale"},
      {german,
       {{"part", 3, "Fl\xFCgel"}, kPolygon7},
       "vertexIndices",
       {},
       "Die Austauschdatei endet vorzeitig bei Byte 42, in Teil 3 „Flügel“, Polygon 7, Feld „vertexIndices“"},
      {german,
       {{"header"}},
       "sceneText1",
       Message("Input/output error"),
       "Die Austauschdatei kann bei Byte 42 nicht gelesen werden, in dem Dateikopf, Feld „sceneText1“: "
       "Input/output error"},
      {german,
       {{"document"}},
       "parts count",
       Message("IDS_READ_ERROR"_text),
       "Die Austauschdatei kann bei Byte 42 nicht gelesen werden, in dem Dokument, Feld „parts count“: "
       "Lesefehler"},
      {german,
       {},
       "magic text",
       {},
       "Die Austauschdatei endet vorzeitig bei Byte 42, in dem Feld „magic text“"},
      {french,
       {},
       "",
       {},
       "le fichier d’échange se termine prématurément à l’octet 42, dans ses premiers octets"},
      {french,
       {kWing, kPolygon7, {"normal"}},
       "unitY",
       {},
       "le fichier d’échange se termine prématurément à l’octet 42, dans la partie 3 «\u00a0Wing\u00a0», le "
       "polygone 7, sa normale"},
      {french,
       {{"part", 1}, {"placement"}, {"position"}},
       "y",
       {},
       "le fichier d’échange se termine prématurément à l’octet 42, dans la partie 1, son placement, sa "
       "position"},
      {french,
       {{"scene entry", 4}, {"entryPoint"}},
       "x",
       {},
       "le fichier d’échange se termine prématurément à l’octet 42, dans l’entrée de scène 4, son point "
       "d’entrée"},
      {french,
       {{"document"}},
       "parts count",
       Message("IDS_READ_ERROR"_text),
       "le fichier d’échange ne peut pas être lu à l’octet 42, dans le document, son champ «\u00a0parts "
       "count\u00a0»\u00a0: erreur de lecture"},
  });
}

// Whether `word` stands in `text` as a word of its own, letters neither before nor after it.
bool HoldsWord(const std::string& text, const std::string& word) {
  // The cast matters because the texts hold UTF-8 bytes above 7F: where char is signed these are
  // negative, and std::isalpha is undefined for such values.
  const auto letter = [&text](std::size_t at) { return std::isalpha(static_cast<unsigned char>(text[at])); };
  // The search goes on after a hit inside a longer word, since the word may still stand alone
  // further on. It minds letter case, so "position" is not found in a German "Position".
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    const std::size_t end = at + word.size();
    // The tests for the two ends of the text come first and keep letter() from reading outside it.
    if ((at == 0 || !letter(at - 1)) && (end == text.size() || !letter(end))) return true;
  }
  return false;
}

// The error of loading the first `cut` bytes of `whole`, none when they load.
std::optional<ExchangeError> LoadErrorOf(const std::vector<std::byte>& whole, std::size_t cut) {
  // Needs cut to be no larger than whole.size(), or the range would run past the end of the
  // vector.
  const std::vector<std::byte> bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
  MemorySource source(bytes);
  DesignDocument document;
  SceneSettings scene;
  try {
    // Making the temporary loader does the whole load. Only an ExchangeError is turned into a
    // result, so any other exception escapes and fails the calling test.
    ExchangeLoader(source, document, scene);
  } catch (const ExchangeError& e) {
    return e;
  }
  return std::nullopt;
}

// Every kind of record the reader opens has its own words: a file cut after every byte meets them all,
// and German, whose words for them all differ from the English kinds, shows none of those.
TEST(ReadErrorText, EveryRecordTheReaderOpensIsTranslated) {
  // One part with one point and one polygon is enough for each nested kind of record to be opened
  // at least once.
  DesignPart part = test::MakePart("Wing", {test::Point(0, 0, 0)}, {{0}});
  const std::vector<std::byte> whole =
      test::EncodeExchangeFile(test::CurrentScene(), test::MakeDocument({part}));
  std::set<std::string> kinds;
  // The complete file is left out, and a shorter one that happens to load adds no kinds.
  for (std::size_t cut = 0; cut < whole.size(); ++cut) {
    const std::optional<ExchangeError> e = LoadErrorOf(whole, cut);
    if (!e) continue;
    for (const ExchangeRecord& record : e->Records()) kinds.insert(record.kind);
    // The records alone: the stored field names are German's too.
    const std::string text =
        ReadErrorText(ExchangeError("", e->Offset(), e->Records()), UserLanguage::kGerman);
    for (const ExchangeRecord& record : e->Records()) EXPECT_FALSE(HoldsWord(text, record.kind)) << text;
  }
  // The set must match exactly: a kind that is no longer met fails this as much as a new one does.
  EXPECT_THAT(kinds, ::testing::UnorderedElementsAre("header", "document", "part", "placement", "position",
                                                     "point", "polygon", "centre", "normal", "texture",
                                                     "texture slot", "scene entry", "entryPoint"));
}

// A file cut inside a polygon's normal, as the loader reports it.
TEST(ReadErrorText, AFileCutInANormal) {
  // Two equal parts let the expected text show that the second one is named. Parts are counted
  // from 1 in it and polygons from 0.
  DesignPart part = test::MakePart("Wing", {test::Point(0, 0, 0)}, {{0}});
  const std::vector<std::byte> whole =
      test::EncodeExchangeFile(test::CurrentScene(), test::MakeDocument({part, part}));
  std::string text;
  // Going back from the whole file, the first normal met is the last one stored, the one in part
  // 2; going forward it would be part 1's. The uncut file gives no error and leaves the text
  // empty, so the loop carries on.
  for (std::size_t cut = whole.size(); cut > 0 && text.find("its normal") == std::string::npos; --cut) {
    if (const std::optional<ExchangeError> e = LoadErrorOf(whole, cut))
      text = ReadErrorText(*e, UserLanguage::kEnglish);
  }
  // MatchesRegex has to match the whole text, so nothing may follow "its normal". Only the byte
  // offset is left open, as it depends on the encoding.
  EXPECT_THAT(text,
              ::testing::MatchesRegex(
                  "the exchange file ends early at byte [0-9]+, in part 2 \"Wing\", polygon 0, its normal"));
}

}  // namespace
}  // namespace kwc2hx
