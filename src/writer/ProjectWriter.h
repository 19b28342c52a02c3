#pragma once

#include <string>
#include <vector>

#include "design/DesignDocument.h"
#include "writer/FileSystem.h"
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
// `settings.outputDirectory`, all or nothing: every file is first written in a hidden staging folder
// there, and only when all are whole do they replace the project of that name. Other projects in the
// directory are never touched: a stem their files use is not given out again (such a part's files take
// the name's next free "_k"), and the files the replaced project referenced that nothing references now
// are removed. The plan's warnings, and what could not be tidied up afterwards, are appended to
// `warnings` once the project is in place; the writer shows nothing itself. A file that cannot be
// written or put in place throws WriteError, whose message says that nothing in the directory was
// changed; no file stays open and the progress display is closed.
WriteSummary WriteProject(const OutputSettings& settings, const ProjectPlan& plan, FileSystem& files,
                          ProgressDisplay& progress, std::vector<std::string>& warnings);

// Plans `document`, keeping clear of the stems the directory's other projects use, and writes it.
WriteSummary WriteProject(const OutputSettings& settings, const DesignDocument& document, FileSystem& files,
                          ProgressDisplay& progress, std::vector<std::string>& warnings);

}  // namespace kwc2hx
