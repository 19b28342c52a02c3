#pragma once

#include <functional>
#include <string>
#include <vector>

#include "design/DesignDocument.h"
#include "files/FileSystem.h"
#include "texts/Message.h"
#include "writer/OutputSettings.h"
#include "writer/ProgressDisplay.h"
#include "writer/ProjectPlan.h"

namespace kwc2hx {

struct WriteSummary {
  std::string projectPath;
  // The projects after the first of a design written whole, in part order; empty for one project.
  std::vector<std::string> furtherProjectPaths = {};
  int partsWritten = 0;
  int polygonsWritten = 0;
  // The project's files and those beside it: written, or found already as they would be written and
  // left as they are.
  int filesWritten = 0;
  int filesUpToDate = 0;
};

// A file written beside the project in the same transaction (the picture, the model): its Windows-1252
// name and what writes it, given the sink to write into and the path to write.
struct FileBeside {
  std::string name;
  std::function<void(FileSink& sink, const std::string& path)> write;
};

// Writes the project file, and for each part of `plan` its part file and polygon files, into
// `settings.outputDirectory`, all or nothing, and once done on the disk: the run takes the directory's
// lock (waiting for another run, and saying so through `progress`), finishes or undoes what an interrupted
// run left, then stages every file in a hidden folder there and commits them (StagingFolder) to replace
// the project of that name. Other projects in the
// directory are never touched: the plan's stems are settled once the directory is read, so that a stem
// their files use is not given out again (such a part's files take the name's next free "_k"), and the files
// the replaced project referenced that nothing references now are removed. The plan's warnings, and what
// could not be tidied up afterwards, are appended to `warnings` once the project is in place; the writer
// shows nothing itself. A file that cannot be written or put in place throws WriteError, whose message says
// that nothing in the directory was changed (or, after the commit point, that the next run finishes the
// work); a stop the user asked for throws Interrupted with nothing changed. No file stays open and the
// progress display is closed.
WriteSummary WriteProject(const OutputSettings& settings, ProjectPlan& plan, FileSystem& files,
                          ProgressDisplay& progress, std::vector<Message>& warnings,
                          const std::vector<FileBeside>& beside = {});

// Plans `document` and writes it.
WriteSummary WriteProject(const OutputSettings& settings, const DesignDocument& document, FileSystem& files,
                          ProgressDisplay& progress, std::vector<Message>& warnings,
                          const std::vector<FileBeside>& beside = {});

}  // namespace kwc2hx
