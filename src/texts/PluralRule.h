#pragma once

#include <cstdint>
#include <string_view>

namespace kwc2hx {

// Whether `count` takes a language's text of one thing, by the rule for "one" that the language's
// string table gives (IDS_PLURAL_ONE) in CLDR's notation: "i = 1 and v = 0" (English, German),
// "i = 0,1" (French). Relations of n, i, v, w, f, t, e (with "% m") against lists of numbers and ranges,
// joined by "and" and "or"; a count is whole, so v, w, f, t and e are 0. A rule that does not read as
// one (none at all, or a table's mistake) says one for 1 alone.
bool PluralIsOne(std::string_view rule, std::uint64_t count);

}  // namespace kwc2hx
