#include <string_view>

#include "shell/Texts.h"
#include "shell/resources/resource.h"

namespace kwc2hx {

namespace {

struct TableText {
  int id;
  UserLanguage language;
  std::string_view text;
};

// The string tables of resources/strings_*.rc, made into this table when the build is configured.
constexpr TableText kTexts[] = {
#include "shell/StringTables.inc"
};

std::string_view Find(int id, UserLanguage language) {
  for (const TableText& entry : kTexts) {
    if (entry.id == id && entry.language == language) return entry.text;
  }
  return {};
}

}  // namespace

std::string LoadText(int id, UserLanguage language) {
  std::string_view text = Find(id, language);
  if (text.empty()) text = Find(id, UserLanguage::kEnglish);
  return std::string(text);
}

}  // namespace kwc2hx
