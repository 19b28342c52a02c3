#include "conversion/ReadErrorMessage.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string_view>
#include <vector>

#include "exchange/Windows1252.h"
#include "texts/TextId.h"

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

// The kinds of record the reader opens, each with its text: a record of a list by its number, one that
// the record around it holds in a field as "its ...", the two at the top as "the ...".
struct RecordKind {
  std::string_view kind;
  TextId text;
};
constexpr RecordKind kRecordKinds[] = {
    {"part", "IDS_RECORD_PART"_text},
    {"point", "IDS_RECORD_POINT"_text},
    {"polygon", "IDS_RECORD_POLYGON"_text},
    {"texture slot", "IDS_RECORD_TEXTURE_SLOT"_text},
    {"scene entry", "IDS_RECORD_SCENE_ENTRY"_text},
    {"placement", "IDS_ITS_PLACEMENT"_text},
    {"position", "IDS_ITS_POSITION"_text},
    {"centre", "IDS_ITS_CENTRE"_text},
    {"normal", "IDS_ITS_NORMAL"_text},
    {"texture", "IDS_ITS_TEXTURE"_text},
    {"entryPoint", "IDS_ITS_ENTRY_POINT"_text},
    {"header", "IDS_THE_HEADER"_text},
    {"document", "IDS_THE_DOCUMENT"_text},
};

// Records named by a field of the one around them ("normal", "placement") read as "its normal".
bool NamedByItsField(const ExchangeRecord& record) {
  return record.number < 0 && !record.name && record.kind != "header" && record.kind != "document";
}

// A field by its stored name: in English in words ("vertex indices"). The other languages have no words
// for the stored names and show them as stored, quoted: the user can quote it, a developer find it.
Message FieldName(const std::string& name, UserLanguage language) {
  if (language == UserLanguage::kEnglish) return Message(Words(name));
  return Message("IDS_STORED_FIELD_NAME"_text, {name});
}

// A record as its kind's text names it, with its number and its name. A kind without a text (none the
// reader opens) is named as the reader named it.
Message RecordName(const ExchangeRecord& record, UserLanguage language) {
  const auto known = std::find_if(std::begin(kRecordKinds), std::end(kRecordKinds),
                                  [&record](const RecordKind& kind) { return kind.kind == record.kind; });
  std::vector<Message> number;
  if (record.number >= 0) number.emplace_back(std::to_string(record.number));
  Message name = known != std::end(kRecordKinds) ? Message(known->text, number)
                 : NamedByItsField(record) ? Message("IDS_ITS_FIELD"_text, {FieldName(record.kind, language)})
                 : record.number >= 0      ? Message(record.kind + " " + std::to_string(record.number))
                                           : Message(record.kind);
  if (record.name) return Message("IDS_NAMED_RECORD"_text, {name, Windows1252ToDisplay(*record.name)});
  return name;
}

}  // namespace

Message ReadErrorMessage(const ExchangeError& error, UserLanguage language) {
  std::vector<Message> where;
  for (const ExchangeRecord& record : error.Records()) where.push_back(RecordName(record, language));
  // Inside a small record such as a normal, the record says enough; elsewhere the field is named too.
  const bool lastNamedByField = !error.Records().empty() && NamedByItsField(error.Records().back());
  if (!error.Item().empty() && !lastNamedByField) {
    const Message field = FieldName(error.Item(), language);
    where.push_back(Message(where.empty() ? "IDS_THE_FIELD"_text : "IDS_ITS_FIELD"_text, {field}));
  }
  if (where.empty()) where.push_back(Message("IDS_ITS_FIRST_BYTES"_text));
  const std::string offset = std::to_string(error.Offset());
  if (!error.Reason()) return Message("IDS_ENDS_EARLY_AT_BYTE"_text, {offset, SeriesOf(where)});
  return Message("IDS_UNREADABLE_AT_BYTE"_text, {offset, SeriesOf(where), *error.Reason()});
}

}  // namespace kwc2hx
