#pragma once

#include <string>

namespace kwc2hx {

// What the user asked for: where the project goes, its file name and the aircraft's name.
// `outputDirectory` ends in the platform's separator; every output path is it plus a file name.
struct OutputSettings {
  std::string outputDirectory;
  std::string projectName;
  std::string aircraftName;
};

}  // namespace kwc2hx
