#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kwc2hx {

// Why `name` (Windows-1252) cannot be the file name of a project, e.g.
// `"a/b" cannot be a project's file name: it holds '/'`, or nothing when it can. The project file is
// the output directory + name + ".hxa": a name that is empty, holds a separator, a character Windows
// refuses in file names or a control character, ends in a dot or a blank (Windows drops them), or is
// a device name would write somewhere else than the user meant, or nowhere.
std::optional<std::string> ProjectNameProblem(std::string_view name);

}  // namespace kwc2hx
