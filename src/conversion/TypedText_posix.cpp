#include "conversion/TypedText.h"

#include "exchange/Windows1252.h"

namespace kwc2hx {

bool TypedToWindows1252(std::string_view typed, std::string& text, std::string& problem) {
  return Utf8ToWindows1252(typed, text, problem);
}

char PathSeparator() {
  return '/';
}

}  // namespace kwc2hx
