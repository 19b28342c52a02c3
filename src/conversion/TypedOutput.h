#pragma once

#include <functional>
#include <string>

#include "writer/OutputSettings.h"

namespace kwc2hx {

// What the user typed for a conversion, in the front end's encoding (TypedText), before anything is
// checked.
struct TypedOutput {
  std::string outputDirectory;
  std::string projectName;
  std::string aircraftName;
  // The directory as Hangarix will see it, for line 1 of the project file; empty for the output directory.
  std::string hangarixDirectory = {};
};

// `path` made absolute against the current directory, in the system's own form ('\' between the folders
// on Windows).
std::string AbsoluteDirectory(const std::string& path);

// The output settings of `typed`, the same for every front end: the texts in Windows-1252; the output
// directory made absolute by `absolute` and ending in `separator` (an empty one is the separator alone);
// line 1's directory the output directory in Windows-1252, or the Hangarix directory with a closing '\'
// when it ends in neither '\' nor '/'. A text that cannot be written, a project name that is no plain
// file name, or a directory that can never be made (FolderNameProblem), throws SettingsError.
OutputSettings OutputSettingsFrom(const TypedOutput& typed,
                                  const std::function<std::string(const std::string&)>& absolute,
                                  char separator);
// The same for this system's current directory and separator.
OutputSettings OutputSettingsFrom(const TypedOutput& typed);

}  // namespace kwc2hx
