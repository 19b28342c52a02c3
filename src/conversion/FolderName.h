#pragma once

#include <optional>
#include <string_view>

#include "texts/Message.h"

namespace kwc2hx {

// Why the folder `directory` (absolute, as the system spells it) can never be made on a system whose
// paths are separated by `separator`, naming the folder at fault (`"bad|dir" cannot be a folder's name:
// it holds '|'`), or nothing when it may be. Windows ('\') refuses in any of its names what it refuses in
// a file's (PlainNameProblem), a ':' too, except the drive's; its own prefixes ("\\?\", "\\.\", a
// server's "\\") are no names. Elsewhere only a NUL can never be in a name.
std::optional<Message> FolderNameProblem(std::string_view directory, char separator);

}  // namespace kwc2hx
