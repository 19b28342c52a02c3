#pragma once

#include <string>
#include <string_view>

namespace kwc2hx {

// Where an XML text goes: character data keeps its tabs and line breaks as they are; a quoted attribute
// value writes them as references, as a reader turns them into blanks there.
enum class XmlPlace { kCharacterData, kAttribute };

// UTF-8 text made safe in `place` of an XML document, appended to `out`: the five markup characters
// become references, and the control characters that XML 1.0 does not allow anywhere (all below 0x20
// but tab, line feed and carriage return) become U+FFFD, so the document always parses.
void AppendXmlText(std::string& out, std::string_view utf8, XmlPlace place);

// The same as character data, on its own.
std::string EscapeXmlText(std::string_view utf8);

}  // namespace kwc2hx
