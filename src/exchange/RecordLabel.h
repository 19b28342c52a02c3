#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kwc2hx {

// How messages name a record of the design: its kind, its number when it has one (`number` >= 0) and
// its name when it has one, shown for the user: "part 3 "Wing"", "polygon 7", "header". Reading errors
// and the writer's warnings name records alike, so that the user finds the same part in both.
std::string RecordLabel(std::string_view kind, std::int64_t number = -1, const std::string* name = nullptr);

}  // namespace kwc2hx
