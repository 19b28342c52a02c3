#pragma once

#include <string>

#include "texts/TextId.h"

namespace kwc2hx {

// Creates `folder` with its parents when they are missing; a CommandError of the text `failure`
// (IDS_CANNOT_CREATE_OUTPUT_DIRECTORY: "cannot create the output directory %1: %2") names it and why.
void CreateFolders(const std::string& folder, TextId failure);

// Creates the folder that `file` is to be written into, as the commands that write one file do.
void CreateFoldersFor(const std::string& file);

}  // namespace kwc2hx
