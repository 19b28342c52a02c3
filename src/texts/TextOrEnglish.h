#pragma once

#include "texts/UserLanguage.h"

namespace kwc2hx {

// What `find` gives for `language`, or for English when that language has nothing (an empty text, or
// resource): the one rule by which every table, compiled in or a module's resources, falls back.
template <typename Find>
auto TextOrEnglish(UserLanguage language, const Find& find) {
  auto text = find(language);
  if (text.empty() && language != UserLanguage::kEnglish) text = find(UserLanguage::kEnglish);
  return text;
}

}  // namespace kwc2hx
