#pragma once

#include <string>
#include <vector>

#include "design/DesignDocument.h"
#include "writer/FileSink.h"
#include "writer/OutputSettings.h"
#include "writer/ProgressDisplay.h"
#include "writer/ProjectPlan.h"

namespace kwc2hx {

struct WriteSummary {
  std::string projectPath;
  int partsWritten = 0;
  int polygonsWritten = 0;
  int filesWritten = 0;
};

// Writes the project file, and for each part of `plan` its part file and polygon files, into
// `settings.outputDirectory`. The plan's warnings are appended to `warnings` as the files they concern
// are written; the writer shows nothing itself. A file that cannot be written throws WriteError: files
// already written stay, open ones are closed, and the progress display is closed.
WriteSummary WriteProject(const OutputSettings& settings, const ProjectPlan& plan, FileSink& files,
                          ProgressDisplay& progress, std::vector<std::string>& warnings);

// Plans `document` and writes it.
WriteSummary WriteProject(const OutputSettings& settings, const DesignDocument& document, FileSink& files,
                          ProgressDisplay& progress, std::vector<std::string>& warnings);

}  // namespace kwc2hx
