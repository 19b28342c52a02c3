/*
 * Joins a loaded design to the plan that refers to it, and loads both from a path.
 */
#include "conversion/PlannedDesign.h"

namespace kwc2hx {

// The plan is built from the member document_, since the parameter has been moved from; document_
// must therefore stay declared before plan_. The document lives on the heap, so moving a
// PlannedDesign leaves the plan's reference valid.
PlannedDesign::PlannedDesign(std::unique_ptr<DesignDocument> document, LoadResult loaded,
                             ProjectPlan::Keep keep)
    : document_(std::move(document)),
      loaded_(std::move(loaded)),
      plan_(std::make_unique<ProjectPlan>(*document_, keep)) {}

// Unlike LoadPlannedDesign, this does not throw for a status other than kLoaded: the caller has to
// look at Loaded().
PlannedDesign LoadPlan(const std::string& path, SceneSettings& scene, bool allParts) {
  auto document = std::make_unique<DesignDocument>();
  LoadResult loaded =
      ExchangeLoader(path, *document, scene, allParts ? DesignDocument::kAllParts : kMaxProjectParts);
  return PlannedDesign(std::move(document), std::move(loaded),
                       allParts ? ProjectPlan::Keep::kAllParts : ProjectPlan::Keep::kFirstProject);
}

}  // namespace kwc2hx
