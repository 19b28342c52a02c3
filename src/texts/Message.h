#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "texts/TextId.h"

namespace kwc2hx {

// A sentence of the system's, kept apart from any language until it is shown: its text of the string
// tables ("IDS_PROCESSING"_text) and the values of its placeholders %1, %2, ..., each a literal (a path, a
// name, a number, a reason the system gave) or a sentence of its own. The command line shows it in English,
// the plug-in in the user's language, both from the same tables.
class Message {
 public:
  // An empty literal.
  Message() = default;
  // A literal: shown as it stands in every language.
  Message(std::string literal) : literal_(std::move(literal)) {}
  Message(const char* literal) : literal_(literal) {}
  // Explicit, so that a list of values cannot be taken for a sentence by mistake.
  explicit Message(TextId id, std::vector<Message> values = {}) : id_(id), values_(std::move(values)) {}

  // A sentence that says `count` things: the text `one` where the language's plural rule takes the
  // count as one thing (English 1; French 0 and 1), `many` otherwise. The language decides when the
  // sentence is shown, so that the code never asks whether a count is 1.
  static Message Counted(std::uint64_t count, TextId one, TextId many, std::vector<Message> values);

  // The sentence's text (a counted sentence's text of one thing); none for a literal.
  TextId Id() const { return id_; }
  const std::string& Literal() const { return literal_; }
  const std::vector<Message>& Values() const { return values_; }

  // The sentence with its text from `pattern` (text -> its words in one language) and every value
  // filled in.
  std::string Text(const std::function<std::string(TextId id)>& pattern) const;

  bool operator==(const Message&) const = default;

 private:
  TextId id_;
  TextId many_;  // a counted sentence's text of many things, else none
  std::uint64_t count_ = 0;
  std::string literal_;
  std::vector<Message> values_;
};

// The listing of `items` as a sentence reads it: "a", "a and b", "a, b and c".
Message ListOf(std::vector<Message> items);

// The choice between `items` as a sentence reads it: "a", "a or b", "a, b or c".
Message EitherOf(std::vector<Message> items);

// `items` one after the other, without an "and": "a, b, c".
Message SeriesOf(std::vector<Message> items);

// "1 part", "9 parts": `count` in the text of one thing (`one`) or of many (`many`), by the language's
// plural rule.
Message CountOf(std::uint64_t count, TextId one, TextId many);

}  // namespace kwc2hx
