/*
 * Decides whether a count takes the text for one thing by evaluating a small rule language.
 * PluralIsOne splits the rule into words, and a recursive-descent reader consumes them left to
 * right through one shared position, working out the truth value as it parses. An empty optional
 * from either stage means the rule cannot be read, and the answer then falls back to comparing the
 * count with 1.
 */
#include "texts/PluralRule.h"

#include <cctype>
#include <optional>
#include <string>
#include <vector>

namespace kwc2hx {
namespace {

// The rule's words: operands, numbers, "..", ",", "=", "!=", "%", "and", "or".
std::optional<std::vector<std::string>> Words(std::string_view rule) {
  std::vector<std::string> words;
  for (std::size_t i = 0; i < rule.size();) {
    const char c = rule[i];
    if (c == ' ') {
      ++i;
    } else if (std::isalnum(static_cast<unsigned char>(c))) {
      std::size_t end = i;
      while (end < rule.size() && std::isalnum(static_cast<unsigned char>(rule[end]))) ++end;
      words.emplace_back(rule.substr(i, end - i));
      i = end;
    } else if (rule.substr(i, 2) == ".." || rule.substr(i, 2) == "!=") {
      words.emplace_back(rule.substr(i, 2));
      i += 2;
    } else if (c == ',' || c == '=' || c == '%') {
      words.emplace_back(1, c);
      ++i;
    } else {
      // One foreign character, a lone '.' or '!' included, makes the whole rule unreadable.
      return std::nullopt;
    }
  }
  return words;
}

class RuleReader {
 public:
  RuleReader(std::vector<std::string> words, std::uint64_t count) : words_(std::move(words)), count_(count) {}

  // condition = and_condition ("or" and_condition)*
  std::optional<bool> Condition() {
    std::optional<bool> holds = AndCondition();
    while (holds && Take("or")) {
      // Read before the values are combined, so that the right side's words are consumed and
      // checked even when the left side already decides.
      const std::optional<bool> next = AndCondition();
      if (!next) return std::nullopt;
      holds = *holds || *next;
    }
    return holds;
  }

  bool AtEnd() const { return at_ == words_.size(); }

 private:
  // and_condition = relation ("and" relation)*
  std::optional<bool> AndCondition() {
    std::optional<bool> holds = Relation();
    while (holds && Take("and")) {
      const std::optional<bool> next = Relation();
      if (!next) return std::nullopt;
      holds = *holds && *next;
    }
    return holds;
  }

  // relation = operand ("%" number)? ("=" | "!=") range ("," range)*
  std::optional<bool> Relation() {
    if (AtEnd()) return std::nullopt;
    const std::string operand = words_[at_++];
    std::uint64_t value = 0;
    if (operand == "n" || operand == "i") {
      value = count_;
    } else if (operand != "v" && operand != "w" && operand != "f" && operand != "t" && operand != "e") {
      return std::nullopt;
    }
    if (Take("%")) {
      const std::optional<std::uint64_t> modulus = Number();
      if (!modulus || *modulus == 0) return std::nullopt;
      value %= *modulus;
    }
    const bool equal = Take("=");
    // "!=" is a single word, so the attempt to take "=" leaves it in place for this one.
    if (!equal && !Take("!=")) return std::nullopt;
    bool inList = false;
    do {
      const std::optional<std::uint64_t> low = Number();
      if (!low) return std::nullopt;
      std::uint64_t high = *low;
      if (Take("..")) {
        const std::optional<std::uint64_t> end = Number();
        if (!end) return std::nullopt;
        high = *end;
      }
      // A range whose low end exceeds its high end holds no value.
      inList = inList || (value >= *low && value <= high);
    } while (Take(","));
    // For "n % 10 != 1,2" and a count of 21, value is 1 and inList true, but equal is false, so
    // the relation fails.
    return equal == inList;
  }

  std::optional<std::uint64_t> Number() {
    // Eighteen digits stay below 10^18, so the sum below cannot overflow 64 bits.
    if (AtEnd() || words_[at_].empty() || words_[at_].size() > 18) return std::nullopt;
    std::uint64_t number = 0;
    for (const char c : words_[at_]) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
      number = number * 10 + static_cast<std::uint64_t>(c - '0');
    }
    ++at_;
    return number;
  }

  bool Take(std::string_view word) {
    if (AtEnd() || words_[at_] != word) return false;
    ++at_;
    return true;
  }

  std::vector<std::string> words_;
  std::uint64_t count_;
  std::size_t at_ = 0;
};

}  // namespace

bool PluralIsOne(std::string_view rule, std::uint64_t count) {
  std::optional<std::vector<std::string>> words = Words(rule);
  if (words && !words->empty()) {
    RuleReader reader(std::move(*words), count);
    const std::optional<bool> holds = reader.Condition();
    // Words left over, as in "n = 1 2", discard the result already computed.
    if (holds && reader.AtEnd()) return *holds;
  }
  return count == 1;
}

}  // namespace kwc2hx
