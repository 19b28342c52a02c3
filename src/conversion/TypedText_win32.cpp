#include "conversion/TypedText.h"

namespace kwc2hx {

bool TypedToWindows1252(std::string_view typed, std::string& text, std::string& problem) {
  problem.clear();
  text.assign(typed);
  return true;
}

char PathSeparator() {
  return '\\';
}

}  // namespace kwc2hx
