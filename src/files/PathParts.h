#pragma once

#include <string>
#include <string_view>

namespace kwc2hx {

// A path as the program takes it apart: the directory that holds the entry, ending in its separator, and
// the entry's name. Either separator counts, as Windows takes both.
struct PathParts {
  std::string directory;  // "./" for a bare name
  std::string name;
  char separator = '/';
};
PathParts SplitPath(std::string_view path);

// The separator a directory's path ends in; '/' when it ends in none.
inline char SeparatorOf(std::string_view directory) {
  return !directory.empty() && (directory.back() == '\\' || directory.back() == '/') ? directory.back() : '/';
}

}  // namespace kwc2hx
