#pragma once

#include <cstddef>
#include <string_view>

namespace kwc2hx {

// Whether `name` ends in `ending`, ASCII letters of either case alike (".GLB" ends "model.glb"): the
// one match of a file's extension the user typed against one the program knows.
inline bool EndsWithFolded(std::string_view name, std::string_view ending) {
  if (name.size() < ending.size()) return false;
  const std::string_view tail = name.substr(name.size() - ending.size());
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (std::size_t i = 0; i < ending.size(); ++i) {
    if (lower(tail[i]) != lower(ending[i])) return false;
  }
  return true;
}

}  // namespace kwc2hx
