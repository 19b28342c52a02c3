#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "texts/Message.h"

namespace kwc2hx {

// The host stores its texts in Windows-1252. These convert them for people and from UTF-16 hosts.

// UTF-16 code units to Windows-1252; a character that the code page cannot hold becomes '?'.
std::string Windows1252FromUtf16(std::u16string_view units);

// Windows-1252 bytes to UTF-8. The five bytes the code page leaves undefined map to the control
// characters of the same value, as Windows maps them.
std::string Windows1252ToUtf8(std::string_view text);

// UTF-8 (what a Linux command line is given) to Windows-1252 (what the project files hold) in `text`.
// Nothing when it converts; when `utf8` is not valid UTF-8 or holds a character the code page lacks,
// the problem, which names it: "'中' (U+4E2D) is not a Windows-1252 character". The control characters
// U+0081, U+008D, U+008F, U+0090 and U+009D come back as the five bytes the code page leaves undefined.
std::optional<Message> Utf8ToWindows1252(std::string_view utf8, std::string& text);

// A design's text as the user's messages show it: UTF-8 on Linux; the bytes as they are on Windows,
// whose narrow texts are in the code page the host wrote them in. Control characters become '?'.
// One implementation per platform.
std::string Windows1252ToDisplay(std::string_view text);

// `text` with its control characters as '?', still Windows-1252.
std::string Windows1252Printable(std::string_view text);

}  // namespace kwc2hx
