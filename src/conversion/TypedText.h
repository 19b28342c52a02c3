#pragma once

#include <string>
#include <string_view>

namespace kwc2hx {

// What the user typed, as the project files hold texts: Windows-1252. A Linux terminal or command line
// hands texts over in the locale's UTF-8; Windows in its own code page, which is Windows-1252 for the
// users of the host, and they stay as they are. False when a character has no place in Windows-1252;
// `problem` then says which, e.g. "'中' (U+4E2D) is not a Windows-1252 character".
bool TypedToWindows1252(std::string_view typed, std::string& text, std::string& problem);

// What ends a directory in this system's paths: '\' on Windows, '/' elsewhere.
char PathSeparator();

}  // namespace kwc2hx
