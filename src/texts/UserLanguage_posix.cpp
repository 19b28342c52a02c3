#include <cstdlib>
#include <optional>
#include <string_view>

#include "texts/UserLanguage.h"

namespace kwc2hx {

namespace {

// The language a locale name ("de_AT.UTF-8", "fr", "de_DE@euro") or an entry of LANGUAGE names,
// when it is one of ours.
std::optional<UserLanguage> Spoken(std::string_view name) {
  const std::string_view code = name.substr(0, name.find_first_of("_.@"));
  if (code == "de") return UserLanguage::kGerman;
  if (code == "fr") return UserLanguage::kFrench;
  if (code == "en") return UserLanguage::kEnglish;
  return std::nullopt;
}

std::string_view Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string_view(value) : std::string_view();
}

}  // namespace

UserLanguage CurrentUserLanguage() {
  // As the C library chooses its messages' language: the locale of messages is the first of LC_ALL,
  // LC_MESSAGES and LANG that is set and not empty; in the C locale every program speaks English, in
  // any other LANGUAGE, a list of languages by preference ("it:de"), outranks it, and a list without one
  // of ours is English, as a program without texts in those languages speaks it.
  std::string_view locale = "C";
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (!Variable(name).empty()) {
      locale = Variable(name);
      break;
    }
  }
  if (locale == "C" || locale == "POSIX" || locale.starts_with("C.")) return UserLanguage::kEnglish;
  std::string_view list = Variable("LANGUAGE");
  if (!list.empty() && list.find_first_not_of(':') == std::string_view::npos) list = {};
  const bool listed = !list.empty();
  while (!list.empty()) {
    const std::size_t colon = list.find(':');
    if (const std::optional<UserLanguage> language = Spoken(list.substr(0, colon))) return *language;
    list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
  }
  if (listed) return UserLanguage::kEnglish;
  return Spoken(locale).value_or(UserLanguage::kEnglish);
}

std::uint16_t ResourceLanguageId(UserLanguage language) {
  // The same ids as on Windows, so that a table of either system means the same.
  switch (language) {
    case UserLanguage::kGerman:
      return 0x0407;
    case UserLanguage::kFrench:
      return 0x040C;
    case UserLanguage::kEnglish:
      break;
  }
  return 0x0409;
}

}  // namespace kwc2hx
