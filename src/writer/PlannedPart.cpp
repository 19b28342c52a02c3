#include "writer/PlannedPart.h"

#include <algorithm>

#include "design/FinitePoint.h"
#include "design/UsableVertexIndex.h"
#include "exchange/RecordLabel.h"

namespace kwc2hx {

PlannedPart::PlannedPart(const DesignPart& design, int number, std::string stem)
    : design_(&design), number_(number), stem_(std::move(stem)) {
  const std::size_t pointCount = design.points.size();
  const auto notNumber = [](const DesignPoint& point) { return !IsFinitePoint(point); };
  positionNotNumber_ = notNumber(design.placement.position);
  for (std::size_t j = 0; j < design.polygons.size(); ++j) {
    const std::vector<std::uint32_t>& indices = design.polygons[j].vertexIndices;
    for (const DesignPoint& vertex : KeptVertices(design.points, indices))
      verticesNotNumbers_ += notNumber(vertex);
    // Nearly every polygon keeps all its vertices: one pass that only compares finds them.
    const auto firstOut = std::find_if(indices.begin(), indices.end(), [&](std::uint32_t index) {
      return !IsUsableVertexIndex(index, pointCount);
    });
    if (firstOut == indices.end()) continue;
    VertexLoss loss{j, 0, *firstOut, indices.size()};
    for (std::size_t k = 0; k < indices.size(); ++k) {
      if (!IsUsableVertexIndex(indices[k], pointCount)) {
        ++loss.count;
      } else if (loss.firstKept == indices.size()) {
        loss.firstKept = k;
      }
    }
    losses_.push_back(loss);
  }
}

PlannedPart::Polygon PlannedPart::PolygonAt(std::size_t j) const {
  const DesignPolygon& polygon = design_->polygons[j];
  const std::vector<std::uint32_t>& indices = polygon.vertexIndices;
  Polygon planned{polygon, KeptVertices(design_->points, indices)};
  std::size_t firstKept = 0;
  if (const VertexLoss* loss = LossOf(j)) {
    planned.verticesLeftOut = loss->count;
    planned.firstIndexLeftOut = loss->firstIndex;
    firstKept = loss->firstKept;
  }
  planned.verticesKept = indices.size() - planned.verticesLeftOut;
  if (firstKept < indices.size()) planned.firstKept = &design_->points[indices[firstKept]];
  return planned;
}

std::string PlannedPart::Label() const {
  return RecordLabel("part", number_, &design_->name);
}

std::string PlannedPart::VerticesLeftOutWarning() const {
  if (losses_.empty()) return {};
  std::string text = Label() + ": ";
  if (losses_.size() == 1) {
    const VertexLoss& loss = losses_.front();
    text += RecordLabel("polygon", static_cast<std::int64_t>(loss.polygon)) +
            (loss.count == 1 ? " names a vertex" : " names vertices") + " the part does not have (index " +
            std::to_string(loss.firstIndex);
    if (loss.count > 1) text += " and " + std::to_string(loss.count - 1) + " more";
    const std::size_t points = design_->points.size();
    text += "; the part has " + std::to_string(points) + (points == 1 ? " point); " : " points); ");
    return text + (loss.count == 1 ? "that vertex was left out of the polygon"
                                   : "those vertices were left out of the polygon");
  }
  constexpr std::size_t kNamed = 3;
  text += std::to_string(losses_.size()) + " polygons name vertices the part does not have (polygons ";
  const std::size_t named = losses_.size() <= kNamed + 1 ? losses_.size() : kNamed;
  for (std::size_t k = 0; k < named; ++k) {
    if (k > 0) text += k + 1 == losses_.size() ? " and " : ", ";
    text += std::to_string(losses_[k].polygon);
  }
  if (named < losses_.size()) text += " and " + std::to_string(losses_.size() - named) + " more";
  return text + "); those vertices were left out of their polygons";
}

std::string PlannedPart::NotANumberWarning() const {
  if (verticesNotNumbers_ == 0 && !positionNotNumber_) return {};
  std::string what;
  bool several = true;
  if (verticesNotNumbers_ > 0) {
    what = std::to_string(verticesNotNumbers_) + (verticesNotNumbers_ == 1 ? " vertex" : " vertices");
    several = verticesNotNumbers_ > 1;
  }
  if (positionNotNumber_) {
    several = !what.empty();
    what += what.empty() ? "its position" : " and its position";
  }
  return Label() + ": " + what +
         (several ? " are not numbers (nan or inf); they were written as they are"
                  : " is not a number (nan or inf); it was written as it is");
}

const PlannedPart::VertexLoss* PlannedPart::LossOf(std::size_t j) const {
  const auto found =
      std::lower_bound(losses_.begin(), losses_.end(), j,
                       [](const VertexLoss& loss, std::size_t polygon) { return loss.polygon < polygon; });
  return found != losses_.end() && found->polygon == j ? &*found : nullptr;
}

}  // namespace kwc2hx
