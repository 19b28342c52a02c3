#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kwc2hx {

// `text` with %1 ... %9 replaced by the first to the ninth of `values`, in one pass, so that a value
// holding "%2" stays as it is. A % before anything else, or before a number without a value, is kept.
std::string FillText(std::string_view text, const std::vector<std::string>& values);

}  // namespace kwc2hx
