#pragma once

#include <string>
#include <string_view>

#include "files/FileSink.h"

namespace kwc2hx {

// Creates `path` through `files`, writes `bytes` and closes it; a file that cannot be written throws
// WriteError.
void WriteWholeFile(FileSink& files, const std::string& path, std::string_view bytes);

}  // namespace kwc2hx
