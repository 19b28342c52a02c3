/*
 * Formats the number into a stack buffer with std::to_chars, then appends just the characters
 * written.
 */
#include "export/ShortestDecimal.h"

#include <charconv>

namespace kwc2hx {

void AppendShortestDecimal(std::string& out, double value) {
  char buffer[32];
  const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

}  // namespace kwc2hx
