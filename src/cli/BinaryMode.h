#pragma once

#include <cstdio>

namespace kwc2hx {

// Makes `stream` (standard input or output) carry bytes as they are: Windows's C runtime would turn "\n"
// into "\r\n" on the way out and stop reading at a Ctrl-Z; elsewhere the streams are bytes already.
void SetBinaryMode(std::FILE* stream);

}  // namespace kwc2hx
