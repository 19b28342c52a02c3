#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "design/DesignDocument.h"
#include "design/ExchangeLoader.h"
#include "design/SceneSettings.h"
#include "writer/ProjectPlan.h"

namespace kwc2hx {

// A design read from an exchange file together with the plan of its project, which refers to it: the
// two live and move together.
class PlannedDesign {
 public:
  PlannedDesign(std::unique_ptr<DesignDocument> document, LoadResult loaded,
                ProjectPlan::Keep keep = ProjectPlan::Keep::kFirstProject);

  const DesignDocument& Document() const { return *document_; }
  ProjectPlan& Plan() { return *plan_; }
  const ProjectPlan& Plan() const { return *plan_; }
  // How the reading went; a file missing or not an exchange file leaves a design without parts.
  const LoadResult& Loaded() const { return loaded_; }

 private:
  std::unique_ptr<DesignDocument> document_;
  LoadResult loaded_;
  std::unique_ptr<ProjectPlan> plan_;
};

// Reads the exchange file at `path` and plans its project. Parts after the 30th go into no project: they
// are read in their place, but their points and polygons are not held. With `allParts` every part is held
// whole and the plan keeps them all, for a design written whole. A file that ends early or cannot be read
// throws ExchangeError.
PlannedDesign LoadPlan(const std::string& path, SceneSettings& scene, bool allParts = false);
// The same through `load`, which reads a design into the document it is given, holding the points and
// polygons of its first `partsHeldWhole` parts (from a file, from standard input).
PlannedDesign LoadPlan(
    const std::function<LoadResult(DesignDocument& document, std::size_t partsHeldWhole)>& load,
    bool allParts);

}  // namespace kwc2hx
