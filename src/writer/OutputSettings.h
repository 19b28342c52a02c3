#pragma once

#include <string>

namespace kwc2hx {

// What the user asked for: where the project goes, its file name and the aircraft's name.
// `outputDirectory` ends in the platform's separator; every output path is it plus a file name.
struct OutputSettings {
  std::string outputDirectory;
  std::string projectName;
  std::string aircraftName;
  // The directory as Hangarix will see it, for line 1 of the project file, ending in a separator; the
  // output directory when empty. Texts are Windows-1252, the directory is the platform's path.
  std::string hangarixDirectory = {};
};

}  // namespace kwc2hx
