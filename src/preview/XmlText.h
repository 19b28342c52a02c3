#pragma once

#include <string>
#include <string_view>

namespace kwc2hx {

// UTF-8 text made safe as XML character data or as a quoted attribute value: the five markup
// characters become references, and the control characters that XML 1.0 does not allow anywhere
// (all below 0x20 but tab, line feed and carriage return) become U+FFFD, so the document always parses.
std::string EscapeXmlText(std::string_view utf8);

}  // namespace kwc2hx
