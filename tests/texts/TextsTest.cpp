// The language taken from the environment, the texts of each language compiled in, the filling of
// their placeholders and the sentences made of them.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "texts/CompiledTexts.h"
#include "texts/FillText.h"
#include "texts/Message.h"
#include "texts/TextIds.h"
#include "texts/UserLanguage.h"

namespace {

using kwc2hx::CompiledText;
using kwc2hx::FillText;
using kwc2hx::Message;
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

TEST(UserLanguage, TakenFromTheFirstLocaleVariableSet) {
  struct Case {
    const char* all;
    const char* messages;
    const char* lang;
    UserLanguage expected;
  };
  const Case cases[] = {
      {nullptr, nullptr, "de_DE.UTF-8", UserLanguage::kGerman},
      {nullptr, nullptr, "de_CH.UTF-8", UserLanguage::kGerman},
      {nullptr, nullptr, "fr_CA.UTF-8", UserLanguage::kFrench},
      {nullptr, nullptr, "it_IT.UTF-8", UserLanguage::kEnglish},
      {nullptr, nullptr, "C", UserLanguage::kEnglish},
      {nullptr, nullptr, nullptr, UserLanguage::kEnglish},
      // LC_ALL outranks the others, LC_MESSAGES outranks LANG; an empty one counts as unset.
      {"fr_FR.UTF-8", "de_DE.UTF-8", "de_DE.UTF-8", UserLanguage::kFrench},
      {nullptr, "de_AT.UTF-8", "fr_FR.UTF-8", UserLanguage::kGerman},
      {"", "", "fr_BE.UTF-8", UserLanguage::kFrench},
      {"C", nullptr, "de_DE.UTF-8", UserLanguage::kEnglish},
  };
  for (const Case& c : cases) {
    const ScopedVariable all("LC_ALL", c.all);
    const ScopedVariable messages("LC_MESSAGES", c.messages);
    const ScopedVariable lang("LANG", c.lang);
    EXPECT_EQ(kwc2hx::CurrentUserLanguage(), c.expected)
        << (c.all ? c.all : "-") << " " << (c.messages ? c.messages : "-") << " " << (c.lang ? c.lang : "-");
  }
}

TEST(CompiledText, EachLanguageItsOwnTextInUtf8) {
  EXPECT_EQ(CompiledText(IDS_CANNOT_CONTINUE, UserLanguage::kEnglish), "The plugin cannot continue.");
  EXPECT_EQ(CompiledText(IDS_CANNOT_CONTINUE, UserLanguage::kGerman), "Das Plug-in kann nicht fortfahren.");
  EXPECT_EQ(CompiledText(IDS_INVALID_FILE_FORMAT, UserLanguage::kGerman), "Ungültiges Dateiformat!");
  EXPECT_EQ(CompiledText(IDS_SELECT_OUTPUT_DIRECTORY, UserLanguage::kFrench),
            "Sélectionner le dossier de sortie");
  // The resource compiler's "" is one quote.
  EXPECT_EQ(CompiledText(IDS_DIALOG_NOT_OPENED, UserLanguage::kEnglish),
            "the dialog \"Output Information\" could not be opened (system error %1)");
  EXPECT_EQ(CompiledText(9999, UserLanguage::kGerman), "");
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
    return message.Text([language](int id) { return CompiledText(id, language); });
  };
  // A value that is a sentence of its own is said in the same language; a literal stays as it is.
  const Message nested(IDS_PROJECT_NOT_WRITTEN, {Message(IDS_CANNOT_CONTINUE), "50%1"});
  EXPECT_EQ(kwc2hx::EnglishText(nested), "The project could not be written: The plugin cannot continue..");
  EXPECT_EQ(in(nested, UserLanguage::kGerman),
            "Das Projekt konnte nicht geschrieben werden: Das Plug-in kann nicht fortfahren..");

  struct Case {
    std::vector<Message> items;
    const char* english;
    const char* german;
    const char* french;
  };
  const Case cases[] = {
      {{}, "", "", ""},
      {{"a"}, "a", "a", "a"},
      {{"a", "b"}, "a and b", "a und b", "a et b"},
      {{"a", "b", "c"}, "a, b and c", "a, b und c", "a, b et c"},
  };
  for (const Case& c : cases) {
    const Message list = kwc2hx::ListOf(c.items);
    EXPECT_EQ(kwc2hx::EnglishText(list), c.english);
    EXPECT_EQ(in(list, UserLanguage::kGerman), c.german);
    EXPECT_EQ(in(list, UserLanguage::kFrench), c.french);
  }
}

}  // namespace
