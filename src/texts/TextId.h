#pragma once

#include <cstddef>
#include <string_view>

namespace kwc2hx {

// A text of the string tables, named as its line there names it: "IDS_PART_LEFT_OUT"_text. The name is
// all a caller needs, so that a new text is a line in each table and its call, and what is built again
// is the caller and the tables; the build numbers the texts for the plug-in's resources (TextNumber). Every
// name written this way is checked against the tables by the tests; a name no table has reads as an empty
// text.
class TextId {
 public:
  // No text: what a literal of a sentence holds.
  constexpr TextId() = default;
  constexpr explicit TextId(std::string_view name) : name_(name) {}

  constexpr std::string_view Name() const { return name_; }
  constexpr bool Empty() const { return name_.empty(); }

  constexpr bool operator==(const TextId&) const = default;

 private:
  std::string_view name_;
};

// "IDS_PROCESSING"_text.
constexpr TextId operator""_text(const char* name, std::size_t size) {
  return TextId(std::string_view(name, size));
}

}  // namespace kwc2hx
