/*
 * Makes a design's text printable UTF-8, replacing control characters before converting.
 */
#include "exchange/Windows1252.h"

namespace kwc2hx {

std::string Windows1252ToDisplay(std::string_view text) {
  return Windows1252ToUtf8(Windows1252Printable(text));
}

}  // namespace kwc2hx
