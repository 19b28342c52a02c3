#include "texts/Message.h"

#include "texts/FillText.h"
#include "texts/TextIds.h"

namespace kwc2hx {

std::string Message::Text(const std::function<std::string(int id)>& pattern) const {
  if (id_ == 0) return literal_;
  std::vector<std::string> values;
  values.reserve(values_.size());
  for (const Message& value : values_) values.push_back(value.Text(pattern));
  return FillText(pattern(id_), values);
}

Message ListOf(std::vector<Message> items) {
  if (items.empty()) return Message("");
  // "a, b and c" is "(a, b) and c": the comma and the "and" are each a text of their own language.
  Message list = std::move(items.front());
  for (std::size_t i = 1; i < items.size(); ++i) {
    const int joint = i + 1 == items.size() ? IDS_LIST_LAST : IDS_LIST_NEXT;
    list = Message(joint, {std::move(list), std::move(items[i])});
  }
  return list;
}

}  // namespace kwc2hx
