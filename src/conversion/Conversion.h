#pragma once

#include <functional>
#include <string>
#include <vector>

#include "conversion/PlannedDesign.h"
#include "files/FileSystem.h"
#include "texts/Message.h"
#include "writer/OutputSettings.h"
#include "writer/ProgressDisplay.h"
#include "writer/ProjectWriter.h"

namespace kwc2hx {

// One conversion as a front end asks for it, once it has talked to the user: where the project goes,
// the design read, and the files to write beside the project in the same transaction, made from the
// plan once its stems are settled.
//
// A design read with all its parts (LoadPlan's `allParts`) is written whole: parts 31 to 60 into the
// project NAME-2, 61 to 90 into NAME-3, and so on, all in the one transaction, and the files beside them
// show every part.
struct ConversionRequest {
  const OutputSettings& settings;
  PlannedDesign& design;
  FileSystem& files;
  ProgressDisplay& progress;
  std::function<std::vector<FileBeside>(const ProjectPlan&)> beside = {};
};

// What a conversion did: the summary counts every file written, those beside the project too.
struct ConversionResult {
  WriteSummary summary;
  std::vector<Message> warnings;
};

// Writes the project of `request` (WriteProject: all or nothing, beside the directory's other projects).
// A file that cannot be written throws WriteError, a stop the user asked for Interrupted.
ConversionResult Convert(const ConversionRequest& request);

}  // namespace kwc2hx
