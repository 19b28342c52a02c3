// The language taken from the environment, the texts of each language compiled in, the filling of
// their placeholders, the plural rule of each language and the sentences made of them.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "texts/CompiledTexts.h"
#include "texts/FillText.h"
#include "texts/Message.h"
#include "texts/PluralRule.h"
#include "texts/TextId.h"
#include "texts/TextNumber.h"
#include "texts/UserLanguage.h"

namespace {

using kwc2hx::CompiledText;
using kwc2hx::FillText;
using kwc2hx::Message;
using kwc2hx::TextId;
using kwc2hx::operator""_text;
using kwc2hx::UserLanguage;

// Sets or unsets an environment variable for the life of the object.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    if (value == nullptr) {
      unsetenv(name);
    } else {
      setenv(name, value, 1);
    }
  }
  ~ScopedVariable() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(UserLanguage, ChosenAsTheCLibraryChoosesItsMessages) {
  struct Case {
    const char* language;
    const char* all;
    const char* messages;
    const char* lang;
    UserLanguage expected;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, "de_DE.UTF-8", UserLanguage::kGerman},
      {nullptr, nullptr, nullptr, "de_CH.UTF-8", UserLanguage::kGerman},
      {nullptr, nullptr, nullptr, "fr_CA.UTF-8", UserLanguage::kFrench},
      {nullptr, nullptr, nullptr, "fr", UserLanguage::kFrench},
      {nullptr, nullptr, nullptr, "it_IT.UTF-8", UserLanguage::kEnglish},
      {nullptr, nullptr, nullptr, "dexx_XX", UserLanguage::kEnglish},
      {nullptr, nullptr, nullptr, "C", UserLanguage::kEnglish},
      {nullptr, nullptr, nullptr, nullptr, UserLanguage::kEnglish},
      // LC_ALL outranks the others, LC_MESSAGES outranks LANG; an empty one counts as unset.
      {nullptr, "fr_FR.UTF-8", "de_DE.UTF-8", "de_DE.UTF-8", UserLanguage::kFrench},
      {nullptr, nullptr, "de_AT.UTF-8", "fr_FR.UTF-8", UserLanguage::kGerman},
      {nullptr, "", "", "fr_BE.UTF-8", UserLanguage::kFrench},
      {nullptr, "C", nullptr, "de_DE.UTF-8", UserLanguage::kEnglish},
      // LANGUAGE, a list by preference, outranks them all: its first language of ours decides, and a
      // list without one is English.
      {"fr", nullptr, nullptr, "de_DE.UTF-8", UserLanguage::kFrench},
      {"it:de_AT:fr", nullptr, nullptr, "fr_FR.UTF-8", UserLanguage::kGerman},
      {"en_GB:de", nullptr, nullptr, "de_DE.UTF-8", UserLanguage::kEnglish},
      {"it:es", nullptr, nullptr, "de_DE.UTF-8", UserLanguage::kEnglish},
      {"", nullptr, nullptr, "de_DE.UTF-8", UserLanguage::kGerman},
      {":", nullptr, nullptr, "fr_FR.UTF-8", UserLanguage::kFrench},
      // ... but not in the C locale, where every program speaks English.
      {"de", "C", nullptr, "fr_FR.UTF-8", UserLanguage::kEnglish},
      {"de", nullptr, nullptr, "POSIX", UserLanguage::kEnglish},
      {"fr", nullptr, nullptr, "C.UTF-8", UserLanguage::kEnglish},
      {"de", nullptr, nullptr, nullptr, UserLanguage::kEnglish},
  };
  const auto shown = [](const char* value) { return value == nullptr ? "-" : *value == '\0' ? "''" : value; };
  for (const Case& c : cases) {
    const ScopedVariable list("LANGUAGE", c.language);
    const ScopedVariable all("LC_ALL", c.all);
    const ScopedVariable messages("LC_MESSAGES", c.messages);
    const ScopedVariable lang("LANG", c.lang);
    EXPECT_EQ(kwc2hx::CurrentUserLanguage(), c.expected)
        << shown(c.language) << " " << shown(c.all) << " " << shown(c.messages) << " " << shown(c.lang);
  }
}

// Each language's rule as its table gives it, for the counts where languages part: English and German
// take 1 alone as one thing, French 0 and 1.
TEST(PluralRule, EachTableSaysWhichCountsAreOneThing) {
  struct Case {
    UserLanguage language;
    bool one[4];  // for 0, 1, 2, 21
    const char* parts[4];
  };
  const Case cases[] = {
      {UserLanguage::kEnglish, {false, true, false, false}, {"0 parts", "1 part", "2 parts", "21 parts"}},
      {UserLanguage::kGerman, {false, true, false, false}, {"0 Teile", "1 Teil", "2 Teile", "21 Teile"}},
      {UserLanguage::kFrench,
       {true, true, false, false},
       {"0 partie", "1 partie", "2 parties", "21 parties"}},
  };
  const std::uint64_t counts[] = {0, 1, 2, 21};
  for (const Case& c : cases) {
    const std::string rule = CompiledText("IDS_PLURAL_ONE"_text, c.language);
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(rule + " for " + std::to_string(counts[i]));
      EXPECT_EQ(kwc2hx::PluralIsOne(rule, counts[i]), c.one[i]);
      const Message parts = kwc2hx::CountOf(counts[i], "IDS_ONE_PART"_text, "IDS_PARTS"_text);
      EXPECT_EQ(parts.Text([&c](kwc2hx::TextId id) { return CompiledText(id, c.language); }), c.parts[i]);
    }
  }
}

// Rules as CLDR writes them for other languages, so that a table of one reads as it should; a rule that
// does not read is 1 alone rather than a guess.
TEST(PluralRule, ReadsCldrsNotationForWholeNumbers) {
  struct Case {
    const char* rule;
    std::uint64_t count;
    bool one;
  };
  const Case cases[] = {
      {"v = 0 and i % 10 = 1 and i % 100 != 11", 21, true},  // Russian
      {"v = 0 and i % 10 = 1 and i % 100 != 11", 11, false},
      {"i = 0 or n = 1", 0, true},  // Hindi
      {"i = 0 or n = 1", 2, false},
      {"n = 0..1", 1, true},
      {"n = 0..1,11..99", 42, true},
      {"n = 0..1,11..99", 5, false},
      {"n != 1", 1, false},
      {"t = 0 and i % 10 = 1 and i % 100 != 11 or t != 0", 31, true},  // Icelandic
      {"", 1, true},
      {"", 0, false},
      {"i = ", 0, false},
      {"x = 0", 0, false},
      {"i % 0 = 0", 0, false},
      {"i = 1 and", 1, true},
      {"i = 0,1 foo", 0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(kwc2hx::PluralIsOne(c.rule, c.count), c.one) << c.rule << " " << c.count;
}

TEST(CompiledText, EachLanguageItsOwnTextInUtf8) {
  EXPECT_EQ(CompiledText("IDS_CANNOT_CONTINUE"_text, UserLanguage::kEnglish), "The plugin cannot continue.");
  EXPECT_EQ(CompiledText("IDS_CANNOT_CONTINUE"_text, UserLanguage::kGerman),
            "Das Plug-in kann nicht fortfahren.");
  EXPECT_EQ(CompiledText("IDS_INVALID_FILE_FORMAT"_text, UserLanguage::kGerman), "Ungültiges Dateiformat!");
  EXPECT_EQ(CompiledText("IDS_SELECT_OUTPUT_DIRECTORY"_text, UserLanguage::kFrench),
            "Sélectionner le dossier de sortie");
  // The resource compiler's "" is one quote.
  EXPECT_EQ(CompiledText("IDS_DIALOG_NOT_OPENED"_text, UserLanguage::kEnglish),
            "the dialog \"Output Information\" could not be opened (system error %1)");
  EXPECT_EQ(CompiledText(TextId("IDS_NO_SUCH_TEXT"), UserLanguage::kGerman), "");
}

// The plug-in's resources hold each text under the number the build gave its name, the same in every
// language; the folder browser's failure is string 1.
TEST(TextNumber, EveryNameFindsItsNumberAndTheFirstIsTheFolderBrowsersFailure) {
  EXPECT_EQ(kwc2hx::TextNumber("IDS_FAILED_TO_GET_DIRECTORY"_text), 1);
  EXPECT_EQ(CompiledText("IDS_FAILED_TO_GET_DIRECTORY"_text, UserLanguage::kEnglish),
            "Failed to get the directory!");
  for (const kwc2hx::TableText& entry : kwc2hx::CompiledTable())
    EXPECT_EQ(kwc2hx::TextNumber(TextId(entry.name)), entry.number) << entry.name;
  EXPECT_EQ(kwc2hx::TextNumber(TextId("IDS_NO_SUCH_TEXT")), 0);
  EXPECT_EQ(kwc2hx::TextNumber(TextId()), 0);
}

TEST(FillText, ReplacesEachPlaceholderOnce) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"%1 does not exist.  Create it?", "C:\\out\\ does not exist.  Create it?"},
      {"cannot open %1: %2.", "cannot open C:\\out\\: 50%2."},
      // Another language may put them in another order.
      {"%2 (%1)", "50%2 (C:\\out\\)"},
      {"%1 and %1", "C:\\out\\ and C:\\out\\"},
      // A % before anything but a number that has a value stays.
      {"100% %3 %", "100% %3 %"},
      {"", ""},
  };
  // The second value holds a placeholder of its own, which must come out as it is.
  for (const Case& c : cases) EXPECT_EQ(FillText(c.text, {"C:\\out\\", "50%2"}), c.expected) << c.text;
}

TEST(Message, NestedSentencesAndListsInEachLanguage) {
  const auto in = [](const Message& message, UserLanguage language) {
    return message.Text([language](kwc2hx::TextId id) { return CompiledText(id, language); });
  };
  // A value that is a sentence of its own is said in the same language; a literal stays as it is.
  const Message nested("IDS_PROJECT_NOT_WRITTEN"_text, {Message("IDS_CANNOT_CONTINUE"_text), "50%1"});
  EXPECT_EQ(kwc2hx::EnglishText(nested), "The project could not be written: The plugin cannot continue..");
  EXPECT_EQ(in(nested, UserLanguage::kGerman),
            "Das Projekt konnte nicht geschrieben werden: Das Plug-in kann nicht fortfahren..");

  struct Case {
    Message (*list)(std::vector<Message>);
    std::vector<Message> items;
    const char* english;
    const char* german;
    const char* french;
  };
  const Case cases[] = {
      {kwc2hx::ListOf, {}, "", "", ""},
      {kwc2hx::ListOf, {"a"}, "a", "a", "a"},
      {kwc2hx::ListOf, {"a", "b"}, "a and b", "a und b", "a et b"},
      {kwc2hx::ListOf, {"a", "b", "c"}, "a, b and c", "a, b und c", "a, b et c"},
      {kwc2hx::EitherOf, {"a"}, "a", "a", "a"},
      {kwc2hx::EitherOf, {"a", "b", "c"}, "a, b or c", "a, b oder c", "a, b ou c"},
  };
  for (const Case& c : cases) {
    const Message list = c.list(c.items);
    EXPECT_EQ(kwc2hx::EnglishText(list), c.english);
    EXPECT_EQ(in(list, UserLanguage::kGerman), c.german);
    EXPECT_EQ(in(list, UserLanguage::kFrench), c.french);
  }
}

}  // namespace
