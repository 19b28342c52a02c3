/*
 * Cuts a path after its last separator, whichever kind that is.
 */
#include "files/PathParts.h"

namespace kwc2hx {

PathParts SplitPath(std::string_view path) {
  const std::size_t last = path.find_last_of("/\\");
  if (last == std::string_view::npos) return {"./", std::string(path), '/'};
  // "a\b/c.svg" gives "a\b/", "c.svg" and '/'; "out/" gives an empty name.
  return {std::string(path.substr(0, last + 1)), std::string(path.substr(last + 1)), path[last]};
}

}  // namespace kwc2hx
