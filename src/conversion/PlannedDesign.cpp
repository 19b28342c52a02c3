#include "conversion/PlannedDesign.h"

namespace kwc2hx {

PlannedDesign::PlannedDesign(std::unique_ptr<DesignDocument> document, LoadResult loaded)
    : document_(std::move(document)),
      loaded_(std::move(loaded)),
      plan_(std::make_unique<ProjectPlan>(*document_)) {}

PlannedDesign LoadPlan(const std::string& path, SceneSettings& scene) {
  auto document = std::make_unique<DesignDocument>();
  LoadResult loaded = ExchangeLoader(path, *document, scene, kMaxProjectParts);
  return PlannedDesign(std::move(document), std::move(loaded));
}

}  // namespace kwc2hx
