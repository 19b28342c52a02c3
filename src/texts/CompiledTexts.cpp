#include "texts/CompiledTexts.h"

#include <string_view>

#include "texts/TextIds.h"
#include "texts/TextOrEnglish.h"

namespace kwc2hx {

namespace {

// The string tables strings_*.rc, made into this table when the build is configured.
constexpr TableText kTexts[] = {
#include "texts/StringTables.inc"
};

std::string_view Find(int id, UserLanguage language) {
  for (const TableText& entry : kTexts) {
    if (entry.id == id && entry.language == language) return entry.text;
  }
  return {};
}

}  // namespace

std::span<const TableText> CompiledTable() {
  return kTexts;
}

std::string CompiledText(int id, UserLanguage language) {
  return std::string(TextOrEnglish(language, [id](UserLanguage which) { return Find(id, which); }));
}

std::string InLanguage(const Message& message, UserLanguage language) {
  return message.Text([language](int id) { return CompiledText(id, language); });
}

std::string EnglishText(const Message& message) {
  return InLanguage(message, UserLanguage::kEnglish);
}

}  // namespace kwc2hx
