/*
 * Turns a tree of messages into words, inner values first, and builds the nested messages behind
 * lists and counts. The language enters only through the pattern callback, so one tree can be
 * shown in several languages.
 */
#include "texts/Message.h"

#include "texts/FillText.h"
#include "texts/PluralRule.h"

namespace kwc2hx {

std::string Message::Text(const std::function<std::string(TextId id)>& pattern) const {
  if (id_.Empty()) return literal_;
  std::vector<std::string> values;
  values.reserve(values_.size());
  for (const Message& value : values_) values.push_back(value.Text(pattern));
  // The plural rule is itself a text of the language, looked up only when a many_ text is set.
  const bool many = !many_.Empty() && !PluralIsOne(pattern("IDS_PLURAL_ONE"_text), count_);
  return FillText(pattern(many ? many_ : id_), values);
}

Message Message::Counted(std::uint64_t count, TextId one, TextId many, std::vector<Message> values) {
  Message counted(one, std::move(values));
  counted.many_ = many;
  counted.count_ = count;
  return counted;
}

// "a, b and c" is "(a, b) and c": the comma and the "and" are each a text of their own language.
Message ListOf(std::vector<Message> items) {
  // With fewer than two items there is no last pair to join.
  if (items.size() < 2) return SeriesOf(std::move(items));
  Message last = std::move(items.back());
  items.pop_back();
  return Message("IDS_LIST_LAST"_text, {SeriesOf(std::move(items)), std::move(last)});
}

Message EitherOf(std::vector<Message> items) {
  if (items.size() < 2) return SeriesOf(std::move(items));
  Message last = std::move(items.back());
  items.pop_back();
  return Message("IDS_LIST_LAST_OR"_text, {SeriesOf(std::move(items)), std::move(last)});
}

Message SeriesOf(std::vector<Message> items) {
  if (items.empty()) return Message("");
  Message series = std::move(items.front());
  // Nests to the left: a, b, c becomes ((a, b), c), so one two-value text serves any length.
  for (std::size_t i = 1; i < items.size(); ++i)
    series = Message("IDS_LIST_NEXT"_text, {std::move(series), std::move(items[i])});
  return series;
}

Message CountOf(std::uint64_t count, TextId one, TextId many) {
  // The count serves twice: it picks the text and fills %1.
  return Message::Counted(count, one, many, {std::to_string(count)});
}

}  // namespace kwc2hx
