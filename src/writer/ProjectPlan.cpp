#include "writer/ProjectPlan.h"

#include <algorithm>

namespace kwc2hx {

ProjectPlan::ProjectPlan(const DesignDocument& document, Keep keep)
    : keep_(keep), partsInDesign_(document.parts.size()) {
  const std::size_t kept =
      keep == Keep::kAllParts ? partsInDesign_ : std::min<std::size_t>(partsInDesign_, kMaxProjectParts);
  parts_.reserve(kept);
  for (std::size_t i = 0; i < kept; ++i) {
    const DesignPart& part = document.parts[i];
    parts_.emplace_back(part, static_cast<int>(i + 1), std::string());
    polygonCount_ += part.polygons.size();
  }
  SettleStems({});
}

std::size_t ProjectPlan::ProjectCount() const {
  constexpr std::size_t kPerProject = kMaxProjectParts;
  return parts_.empty() ? 1 : (parts_.size() + kPerProject - 1) / kPerProject;
}

std::span<const PlannedPart> ProjectPlan::ProjectParts(std::size_t k) const {
  constexpr std::size_t kPerProject = kMaxProjectParts;
  const std::size_t first = std::min(k * kPerProject, parts_.size());
  return std::span<const PlannedPart>(parts_).subspan(first, std::min(kPerProject, parts_.size() - first));
}

void ProjectPlan::SettleStems(UniqueStems taken) {
  taken_ = std::move(taken);
  UniqueStems stems = taken_;
  for (PlannedPart& part : parts_)
    part.stem_ = stems.Claim(SanitizePartName(part.Design().name), part.PolygonCount());
}

void ProjectPlan::RefuseStem(std::size_t i) {
  UniqueStems taken = std::move(taken_);
  taken.Reserve(parts_[i].Stem());
  SettleStems(std::move(taken));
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

  std::vector<const PlannedPart*> notNumbers;
  for (const PlannedPart& part : parts_) {
    if (part.HasCoordinatesNotNumbers()) notNumbers.push_back(&part);
  }
  if (notNumbers.size() == 1) {
    warnings.push_back(notNumbers.front()->NotANumberWarning());
  } else if (!notNumbers.empty()) {
    constexpr std::size_t kNamed = 3;
    std::string text = "coordinates that are not numbers (nan or inf) in ";
    const std::size_t named = notNumbers.size() <= kNamed + 1 ? notNumbers.size() : kNamed;
    for (std::size_t k = 0; k < named; ++k) {
      if (k > 0) text += k + 1 == notNumbers.size() ? " and " : ", ";
      text += notNumbers[k]->Label();
    }
    if (named < notNumbers.size())
      text += " and " + std::to_string(notNumbers.size() - named) + " more parts";
    warnings.push_back(text + "; they were written as they are");
  }

  // Vertices left out: one part says which polygons; several are one line, each part with its count.
  std::vector<const PlannedPart*> losing;
  std::size_t polygonsLosing = 0;
  for (const PlannedPart& part : parts_) {
    if (part.PolygonsLosingVertices() == 0) continue;
    losing.push_back(&part);
    polygonsLosing += part.PolygonsLosingVertices();
  }
  if (losing.size() == 1) {
    warnings.push_back(losing.front()->VerticesLeftOutWarning());
  } else if (!losing.empty()) {
    constexpr std::size_t kNamed = 5;
    std::string text = "vertices left out of " + std::to_string(polygonsLosing) +
                       " polygons that name points their part does not have: ";
    const std::size_t named = losing.size() <= kNamed + 1 ? losing.size() : kNamed;
    for (std::size_t k = 0; k < named; ++k) {
      if (k > 0) text += ", ";
      text += losing[k]->Label() + " (" + std::to_string(losing[k]->PolygonsLosingVertices()) + ")";
    }
    if (named < losing.size()) text += " and " + std::to_string(losing.size() - named) + " more parts";
    warnings.push_back(text + "; the polygons were written with the rest of their vertices");
  }
  return warnings;
}

}  // namespace kwc2hx
