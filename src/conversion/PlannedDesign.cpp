/*
 * Reads a design and plans its project, keeping both in one object. `allParts` sets both how many
 * parts the loader holds whole and which the plan keeps, so the two agree.
 */
#include "conversion/PlannedDesign.h"

namespace kwc2hx {

// The plan is built from `*document_`, as the parameter has been moved from by then; this relies
// on `document_` being declared before `plan_`. The document lives on the heap, so its address
// survives a move of this object.
PlannedDesign::PlannedDesign(std::unique_ptr<DesignDocument> document, LoadResult loaded,
                             ProjectPlan::Keep keep)
    : document_(std::move(document)),
      loaded_(std::move(loaded)),
      plan_(std::make_unique<ProjectPlan>(*document_, keep)) {}

PlannedDesign LoadPlan(const std::string& path, SceneSettings& scene, bool allParts) {
  return LoadPlan(
      [&](DesignDocument& document, std::size_t partsHeldWhole) {
        return ExchangeLoader(path, document, scene, partsHeldWhole);
      },
      allParts);
}

PlannedDesign LoadPlan(
    const std::function<LoadResult(DesignDocument& document, std::size_t partsHeldWhole)>& load,
    bool allParts) {
  auto document = std::make_unique<DesignDocument>();
  // Loading comes before planning, because the constructor below builds the plan from the filled
  // document.
  LoadResult loaded = load(*document, allParts ? DesignDocument::kAllParts : kMaxProjectParts);
  return PlannedDesign(std::move(document), std::move(loaded),
                       allParts ? ProjectPlan::Keep::kAllParts : ProjectPlan::Keep::kFirstProject);
}

}  // namespace kwc2hx
