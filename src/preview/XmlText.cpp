/*
 * Escapes in one pass over the input bytes, so the ampersands it writes are not escaped again.
 */
#include "preview/XmlText.h"

namespace kwc2hx {

std::string EscapeXmlText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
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
      case '\n':
      case '\r':
        out += c;
        break;
      default:
        // Bytes of multi-byte UTF-8 characters are 0x80 or above; where char is signed they are
        // negative and, without the cast, would be replaced too.
        if (static_cast<unsigned char>(c) < 0x20) {
          out += "\xEF\xBF\xBD";
        } else {
          out += c;
        }
    }
  }
  return out;
}

}  // namespace kwc2hx
