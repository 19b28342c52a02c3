/*
 * Copies the typed bytes as they are, so here the conversion never reports a problem.
 */
#include "conversion/TypedText.h"

namespace kwc2hx {

std::optional<Message> TypedToWindows1252(std::string_view typed, std::string& text) {
  text.assign(typed);
  return std::nullopt;
}

char PathSeparator() {
  return '\\';
}

}  // namespace kwc2hx
