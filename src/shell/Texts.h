#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "shell/UserLanguage.h"

namespace kwc2hx {

// The text of string id `id` (resources/resource.h) in `language`, or in English when that language
// lacks it; empty for an id that no language has. On Windows it comes from the module's string tables
// in the code page the narrow Windows functions read (CP_ACP), as every other text the plug-in shows;
// on Linux from the same tables, compiled in, in UTF-8.
std::string LoadText(int id, UserLanguage language);

// `text` with %1 ... %9 replaced by the first to the ninth of `values`, in one pass, so that a value
// holding "%2" stays as it is. A % before anything else, or before a number without a value, is kept.
std::string FillText(std::string_view text, std::initializer_list<std::string_view> values);

}  // namespace kwc2hx
