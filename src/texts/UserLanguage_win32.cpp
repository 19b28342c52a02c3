#include "texts/UserLanguage.h"

#include <windows.h>

namespace kwc2hx {

UserLanguage CurrentUserLanguage() {
  // The sublanguage is left aside: Austria and Switzerland read the German texts, Belgium, Canada and
  // Switzerland the French ones.
  switch (PRIMARYLANGID(GetUserDefaultUILanguage())) {
    case LANG_GERMAN:
      return UserLanguage::kGerman;
    case LANG_FRENCH:
      return UserLanguage::kFrench;
    default:
      return UserLanguage::kEnglish;
  }
}

std::uint16_t ResourceLanguageId(UserLanguage language) {
  switch (language) {
    case UserLanguage::kGerman:
      return MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN);
    case UserLanguage::kFrench:
      return MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH);
    case UserLanguage::kEnglish:
      break;
  }
  return MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
}

}  // namespace kwc2hx
