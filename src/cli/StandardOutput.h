#pragma once

#include <string_view>

namespace kwc2hx {

// Writes a file's bytes to standard output as they are (no "\r\n" for "\n" on Windows), as "-o -" asks;
// a CommandError names `what` ("the picture") when they cannot all be written.
void WriteStandardOutput(std::string_view bytes, const char* what);

}  // namespace kwc2hx
