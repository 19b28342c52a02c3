#pragma once

#include <string>
#include <vector>

#include "design/DesignDocument.h"
#include "writer/FileSink.h"
#include "writer/OutputSettings.h"
#include "writer/ProgressDisplay.h"

namespace kwc2hx {

// A Hangarix project holds at most this many parts; the rest are left out, with a warning.
inline constexpr int kMaxProjectParts = 30;

struct WriteSummary {
  std::string projectPath;
  int partsWritten = 0;
  int polygonsWritten = 0;
  int filesWritten = 0;
};

// Writes the project file, and for each of the first 30 parts its part file and polygon files, into
// `settings.outputDirectory`. What the user should know (vertices left out, parts left out) is appended
// to `warnings`; the writer shows nothing itself. A file that cannot be written throws WriteError:
// files already written stay, open ones are closed, and the progress display is closed.
WriteSummary WriteProject(const OutputSettings& settings, const DesignDocument& document, FileSink& files,
                          ProgressDisplay& progress, std::vector<std::string>& warnings);

}  // namespace kwc2hx
