/*
 * Takes the typed text as UTF-8 and passes the converter's problem on unchanged.
 */
#include "conversion/TypedText.h"

#include "exchange/Windows1252.h"

namespace kwc2hx {

std::optional<Message> TypedToWindows1252(std::string_view typed, std::string& text) {
  return Utf8ToWindows1252(typed, text);
}

char PathSeparator() {
  return '/';
}

}  // namespace kwc2hx
