#include "writer/ProjectPlan.h"

#include <algorithm>

namespace kwc2hx {

ProjectPlan::ProjectPlan(const DesignDocument& document, UniqueStems stems)
    : partsInDesign_(document.parts.size()) {
  const std::size_t kept = std::min<std::size_t>(partsInDesign_, kMaxProjectParts);
  parts_.reserve(kept);
  for (std::size_t i = 0; i < kept; ++i) {
    const DesignPart& part = document.parts[i];
    parts_.emplace_back(part, static_cast<int>(i + 1), stems.Claim(SanitizePartName(part.name)));
    polygonCount_ += part.polygons.size();
  }
}

std::string ProjectPlan::PartsLeftOutWarning() const {
  const std::size_t leftOut = PartsLeftOut();
  if (leftOut == 0) return {};
  return "the design has " + std::to_string(partsInDesign_) + " parts and a Hangarix project holds " +
         std::to_string(kMaxProjectParts) + ": the last " + std::to_string(leftOut) +
         (leftOut == 1 ? " part was" : " parts were") + " left out";
}

std::vector<std::string> ProjectPlan::Warnings() const {
  std::vector<std::string> warnings;
  if (PartsLeftOut() > 0) warnings.push_back(PartsLeftOutWarning());
  for (const PlannedPart& part : parts_) part.AppendWarnings(warnings);
  return warnings;
}

}  // namespace kwc2hx
