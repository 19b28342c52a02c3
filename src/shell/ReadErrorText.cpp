#include "shell/ReadErrorText.h"

#include <cctype>
#include <string_view>

#include "shell/Texts.h"
#include "shell/resources/resource.h"

namespace kwc2hx {

namespace {

// A field's name in words: "vertexIndices" -> "vertex indices", "polyAttr7" -> "poly value 7",
// "points count" -> "number of points"; the host's unnamed values are "values".
std::string Words(std::string_view name) {
  constexpr std::string_view kCount = " count";
  if (name.size() > kCount.size() && name.ends_with(kCount))
    return "number of " + Words(name.substr(0, name.size() - kCount.size()));
  std::string words;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    const auto before = i > 0 ? static_cast<unsigned char>(name[i - 1]) : ' ';
    const bool startsWord =
        (std::isupper(c) && std::islower(before)) || (std::isdigit(c) && std::isalpha(before));
    if (startsWord) words += ' ';
    words += static_cast<char>(std::tolower(c));
  }
  std::string text;
  std::size_t start = 0;
  while (start <= words.size()) {
    std::size_t end = words.find(' ', start);
    if (end == std::string::npos) end = words.size();
    const std::string_view word = std::string_view(words).substr(start, end - start);
    if (!text.empty()) text += ' ';
    text += word == "attr" ? "value" : std::string(word);
    start = end + 1;
  }
  return text;
}

// Records named by a field of the one around them ("normal", "placement") read as "its normal".
bool NamedByItsField(const std::string& record) {
  return record.find(' ') == std::string::npos && record != "header" && record != "document";
}

}  // namespace

std::string ReadErrorText(const ExchangeError& error, UserLanguage language) {
  const auto its = [language](std::string_view name) {
    return Say(Message(IDS_ITS_FIELD, {Words(name)}), language);
  };
  std::string where;
  bool lastNamedByField = false;
  for (const std::string& record : error.Records()) {
    if (!where.empty()) where += ", ";
    lastNamedByField = NamedByItsField(record);
    where += lastNamedByField       ? its(record)
             : record == "header"   ? LoadText(IDS_THE_HEADER, language)
             : record == "document" ? LoadText(IDS_THE_DOCUMENT, language)
                                    : record;
  }
  // Inside a small record such as a normal, the record says enough; elsewhere the field is named too.
  if (!error.Item().empty() && !lastNamedByField) {
    where += where.empty() ? Say(Message(IDS_THE_FIELD, {Words(error.Item())}), language)
                           : ", " + its(error.Item());
  }
  if (where.empty()) where = LoadText(IDS_ITS_FIRST_BYTES, language);
  const std::string offset = std::to_string(error.Offset());
  if (error.Reason().empty()) return Say(Message(IDS_ENDS_EARLY_AT_BYTE, {offset, where}), language);
  return Say(Message(IDS_UNREADABLE_AT_BYTE, {offset, where, error.Reason()}), language);
}

}  // namespace kwc2hx
