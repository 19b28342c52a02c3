#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "texts/Message.h"

namespace kwc2hx {

// What the user typed in `text` as the project files hold texts: Windows-1252. A Linux terminal or
// command line hands texts over in the locale's UTF-8; Windows in its own code page, which is
// Windows-1252 for the users of the host, and they stay as they are. Nothing when it converts; the
// problem when a character has no place in Windows-1252, e.g. "'中' (U+4E2D) is not a Windows-1252
// character".
std::optional<Message> TypedToWindows1252(std::string_view typed, std::string& text);

// What ends a directory in this system's paths: '\' on Windows, '/' elsewhere.
char PathSeparator();

}  // namespace kwc2hx
