#pragma once

#include <string>

namespace kwc2hx {

// Creates `folder` with its parents when they are missing; a CommandError names what (`what`, e.g.
// "the output directory") could not be created and why.
void CreateFolders(const std::string& folder, const char* what);

// Creates the folder that `file` is to be written into, as the commands that write one file do.
void CreateFoldersFor(const std::string& file);

}  // namespace kwc2hx
