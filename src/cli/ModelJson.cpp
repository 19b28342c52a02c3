#include "cli/ModelJson.h"

#include <array>
#include <cmath>
#include <concepts>
#include <cstdio>
#include <string>
#include <vector>

#include "design/ChunkedList.h"
#include "design/FieldForm.h"
#include "exchange/Windows1252.h"

namespace kwc2hx {
namespace {

using Json = nlohmann::ordered_json;

// One overload per kind of field; a record becomes an object of its fields, by its field table.
Json Value(std::integral auto value);
Json Value(double value);
Json Value(const std::string& text);
Json Value(const std::array<std::uint8_t, 8>& entry);
template <typename T, std::size_t N>
Json Value(const std::array<T, N>& values);
template <ListField List>
Json Value(const List& values);
template <Record T>
Json Value(const T& record);

Json Value(std::integral auto value) {
  return value;  // signed fields as signed numbers, unsigned ones as unsigned
}

Json Value(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  return value;
}

Json Value(const std::string& text) {
  return Windows1252ToUtf8(text);
}

// A polygon entry: its eight bytes in hex, in file order.
Json Value(const std::array<std::uint8_t, 8>& entry) {
  char hex[17];
  for (std::size_t i = 0; i < entry.size(); ++i) std::snprintf(hex + 2 * i, 3, "%02x", entry[i]);
  return std::string(hex, 16);
}

template <typename T, std::size_t N>
Json Value(const std::array<T, N>& values) {
  Json list = Json::array();
  for (const T& value : values) list.push_back(Value(value));
  return list;
}

template <ListField List>
Json Value(const List& values) {
  Json list = Json::array();
  for (const auto& value : values) list.push_back(Value(value));
  return list;
}

template <Record T>
Json Value(const T& record) {
  Json object = Json::object();
  T::Fields(record, [&](const char* name, const auto& field, FieldForm = FieldForm::kAsTyped) {
    object[name] = Value(field);
  });
  return object;
}

}  // namespace

Json ToJson(const SceneSettings& scene) {
  return Value(scene);
}

Json ToJson(const DesignDocument& document) {
  return Value(document);
}

}  // namespace kwc2hx
