#include "texts/UserLanguage.h"

#include <cstdlib>
#include <string_view>

namespace kwc2hx {

UserLanguage CurrentUserLanguage() {
  // The first of these that is set and not empty decides, as it does for the C library's messages.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    const std::string_view locale(value);
    if (locale.starts_with("de")) return UserLanguage::kGerman;
    if (locale.starts_with("fr")) return UserLanguage::kFrench;
    return UserLanguage::kEnglish;
  }
  return UserLanguage::kEnglish;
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
