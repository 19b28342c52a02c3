/*
 * Finds texts by name and language in one constant table. A message is rendered by handing that
 * lookup to Message::Text, which calls it for the sentence and for each nested sentence among its
 * values.
 */
#include "texts/CompiledTexts.h"

#include <string_view>

#include "texts/TextOrEnglish.h"

namespace kwc2hx {

namespace {

// The string tables strings_*.rc, made into this table when the build is configured.
constexpr TableText kTexts[] = {
#include "texts/StringTables.inc"
};

// A linear search: the first match wins, and an empty view means no entry matched.
std::string_view Find(TextId id, UserLanguage language) {
  for (const TableText& entry : kTexts) {
    if (entry.name == id.Name() && entry.language == language) return entry.text;
  }
  return {};
}

}  // namespace

std::span<const TableText> CompiledTable() {
  return kTexts;
}

std::string CompiledText(TextId id, UserLanguage language) {
  return std::string(TextOrEnglish(language, [id](UserLanguage which) { return Find(id, which); }));
}

std::string InLanguage(const Message& message, UserLanguage language) {
  return message.Text([language](TextId id) { return CompiledText(id, language); });
}

std::string EnglishText(const Message& message) {
  return InLanguage(message, UserLanguage::kEnglish);
}

}  // namespace kwc2hx
