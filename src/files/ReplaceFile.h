#pragma once

#include <functional>
#include <string>

#include "files/FileSystem.h"

namespace kwc2hx {

// Writes the file `path` whole or not at all: `write` writes into a hidden file beside it (given the
// sink and the path to pass to it), which is then on the disk and renamed over `path` in one step,
// keeping the old file's permissions and owner. A link at `path` is replaced, never followed. Throws
// WriteError naming `path` when anything fails, and Interrupted when the user asked the run to stop,
// the old file unchanged either way.
void ReplaceFile(const std::string& path, FileSystem& files,
                 const std::function<void(FileSink& sink, const std::string& path)>& write);

}  // namespace kwc2hx
