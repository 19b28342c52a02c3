/*
 * Flattens a design model into text lines so that two models can be compared line by line.
 * ListFields hands its model to Lister with an empty path, and the Field overloads recurse through
 * records, lists and arrays, lengthening the path until a plain value yields one line. Lines come
 * out in field table order, so models of the same shape line up index by index, which
 * FirstDifference relies on.
 */
#include "support/DesignListing.h"

#include <array>
#include <bit>
#include <concepts>
#include <cstdint>
#include <cstdio>

#include "design/ChunkedList.h"
#include "design/FieldForm.h"

namespace kwc2hx::test {
namespace {

// Appends to the caller's vector through a reference, so that vector must outlive the Lister.
class Lister {
 public:
  explicit Lister(std::vector<std::string>& lines) : lines_(lines) {}

  void Add(const std::string& path, const std::string& value) { lines_.push_back(path + " = " + value); }
  void Number(const std::string& path, std::int64_t value) { Add(path, std::to_string(value)); }
  void Real(const std::string& path, double value) {
    char text[64];
    // The bits follow because NaNs with different payloads can print the same text. At most 24
    // characters for the value, 21 for the bits and the terminator fit in 64.
    std::snprintf(text, sizeof text, "%.17g (0x%016llx)", value,
                  static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(value)));
    Add(path, text);
  }
  void Text(const std::string& path, const std::string& value) {
    std::string shown = "\"";
    for (const char c : value) {
      // Without the unsigned cast, a byte such as 0xE9 would be negative where char is signed and
      // would print as ffffffe9.
      const auto byte = static_cast<unsigned char>(c);
      // Quote and backslash are escaped too, so a real backslash cannot be mistaken for the start
      // of an escape: a"b is shown as "a\x22b".
      if (byte >= 0x20 && byte < 0x7F && byte != '\\' && byte != '"') {
        shown.push_back(c);
      } else {
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\x%02x", byte);
        shown += escape;
      }
    }
    Add(path, shown + "\"");
  }

  // One overload per kind of field; a record lists its fields by its field table, under "path.name".
  void Field(const std::string& path, std::integral auto value) { Number(path, value); }
  void Field(const std::string& path, double value) { Real(path, value); }
  void Field(const std::string& path, const std::string& value) { Text(path, value); }
  // Being no template, this overload wins over the general array one, so eight bytes give one line
  // of 16 hex digits instead of eight lines.
  void Field(const std::string& path, const std::array<std::uint8_t, 8>& entry) {
    std::string hex;
    for (const std::uint8_t byte : entry) {
      char digits[4];
      std::snprintf(digits, sizeof digits, "%02x", byte);
      hex += digits;
    }
    Add(path, hex);
  }
  template <typename T, std::size_t N>
  void Field(const std::string& path, const std::array<T, N>& values) {
    for (std::size_t i = 0; i < N; ++i) Field(path + "[" + std::to_string(i) + "]", values[i]);
  }
  // A list shows its length first, so that a missing element is named as such.
  template <ListField List>
  void Field(const std::string& path, const List& values) {
    Number(path + ".size", static_cast<std::int64_t>(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i) Field(path + "[" + std::to_string(i) + "]", values[i]);
  }
  template <Record T>
  void Field(const std::string& path, const T& record) {
    T::Fields(record, [&](const char* name, const auto& field, FieldForm = FieldForm::kAsTyped) {
      // At the root the path is empty, and the bare name avoids a leading dot.
      Field(path.empty() ? std::string(name) : path + "." + name, field);
    });
  }

 private:
  std::vector<std::string>& lines_;
};

}  // namespace

std::vector<std::string> ListFields(const DesignDocument& document) {
  std::vector<std::string> lines;
  Lister(lines).Field("", document);
  return lines;
}

std::vector<std::string> ListFields(const SceneSettings& scene) {
  std::vector<std::string> lines;
  Lister(lines).Field("", scene);
  return lines;
}

std::string FirstDifference(const std::vector<std::string>& expected,
                            const std::vector<std::string>& actual) {
  for (std::size_t i = 0; i < expected.size() && i < actual.size(); ++i) {
    if (expected[i] != actual[i]) return "expected " + expected[i] + ", got " + actual[i];
  }
  // All shared lines agree here, so the first extra line sits at the shorter listing's size.
  if (expected.size() > actual.size()) return "expected " + expected[actual.size()] + ", got nothing";
  if (actual.size() > expected.size()) return "expected nothing, got " + actual[expected.size()];
  return {};
}

}  // namespace kwc2hx::test
