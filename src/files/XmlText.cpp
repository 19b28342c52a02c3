/*
 * Escapes UTF-8 text for XML in one pass, byte by byte; the bytes of multi-byte characters, all
 * 0x80 or above, go through unchanged.
 */
#include "files/XmlText.h"

namespace kwc2hx {

void AppendXmlText(std::string& out, std::string_view utf8, XmlPlace place) {
  for (const char c : utf8) {
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";  // "]]>" is not allowed in character data
        break;
      case '&':
        out += "&amp;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      case '\t':
        out += place == XmlPlace::kAttribute ? "&#9;" : "\t";
        break;
      case '\n':
        out += place == XmlPlace::kAttribute ? "&#10;" : "\n";
        break;
      case '\r':
        out += place == XmlPlace::kAttribute ? "&#13;" : "\r";
        break;
      default:
        // Without the cast, where char is signed, a byte such as 0xC3 would be negative and be
        // replaced as a control character.
        if (static_cast<unsigned char>(c) < 0x20) {
          out += "\xEF\xBF\xBD";
        } else {
          out += c;
        }
    }
  }
}

std::string EscapeXmlText(std::string_view utf8) {
  std::string out;
  // Only a lower bound: "a<b" grows from 3 bytes to 6.
  out.reserve(utf8.size());
  AppendXmlText(out, utf8, XmlPlace::kCharacterData);
  return out;
}

}  // namespace kwc2hx
