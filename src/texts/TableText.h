#pragma once

#include <string_view>

#include "texts/UserLanguage.h"

namespace kwc2hx {

// One line of a language's string table as it was compiled in: `IDS_NAME "text"`, the resource
// compiler's "" read as one quote, and the number the build gave the name.
struct TableText {
  int number;
  UserLanguage language;
  std::string_view name;
  std::string_view text;
};

}  // namespace kwc2hx
