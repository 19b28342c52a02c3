/*
 * Finds texts by scanning one constant table for the first entry that matches both id and
 * language.
 */
#include "texts/CompiledTexts.h"

#include <string_view>

#include "texts/TextIds.h"

namespace kwc2hx {

namespace {

struct TableText {
  int id;
  UserLanguage language;
  std::string_view text;
};

// The string tables strings_*.rc, made into this table when the build is configured.
constexpr TableText kTexts[] = {
#include "texts/StringTables.inc"
};

std::string_view Find(int id, UserLanguage language) {
  for (const TableText& entry : kTexts) {
    if (entry.id == id && entry.language == language) return entry.text;
  }
  // An empty view means "not found", so an entry whose text is empty falls back to English just as
  // a missing one does.
  return {};
}

}  // namespace

std::string CompiledText(int id, UserLanguage language) {
  std::string_view text = Find(id, language);
  if (text.empty()) text = Find(id, UserLanguage::kEnglish);
  return std::string(text);
}

std::string EnglishText(const Message& message) {
  return message.Text([](int id) { return CompiledText(id, UserLanguage::kEnglish); });
}

}  // namespace kwc2hx
