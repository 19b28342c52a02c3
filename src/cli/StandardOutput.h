#pragma once

#include <string_view>

#include "texts/TextId.h"

namespace kwc2hx {

// Writes a file's bytes to standard output as they are (no "\r\n" for "\n" on Windows), as "-o -" asks;
// a CommandError of the text `failure` (IDS_PICTURE_NOT_WRITTEN, ...) when they cannot all be written.
void WriteStandardOutput(std::string_view bytes, TextId failure);

}  // namespace kwc2hx
