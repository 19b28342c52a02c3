#include "writer/PlannedPart.h"

#include <algorithm>
#include <cmath>

#include "exchange/RecordLabel.h"

namespace kwc2hx {

PlannedPart::PlannedPart(const DesignPart& design, int number, std::string stem)
    : design_(&design), number_(number), stem_(std::move(stem)) {
  const std::size_t pointCount = design.points.size();
  const auto notNumber = [](const DesignPoint& point) {
    return !std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z);
  };
  positionNotNumber_ = notNumber(design.placement.position);
  for (std::size_t j = 0; j < design.polygons.size(); ++j) {
    const std::vector<std::uint32_t>& indices = design.polygons[j].vertexIndices;
    for (const DesignPoint& vertex : KeptVertices(design.points, indices))
      verticesNotNumbers_ += notNumber(vertex);
    // Nearly every polygon keeps all its vertices: one pass that only compares finds them.
    const auto firstOut = std::find_if(indices.begin(), indices.end(),
                                       [&](std::uint32_t index) { return index >= pointCount; });
    if (firstOut == indices.end()) continue;
    VertexLoss loss{j, 0, *firstOut, indices.size()};
    for (std::size_t k = 0; k < indices.size(); ++k) {
      if (indices[k] >= pointCount) {
        ++loss.count;
      } else if (loss.firstKept == indices.size()) {
        loss.firstKept = k;
      }
    }
    losses_.push_back(loss);
  }
}

std::string PlannedPart::PolygonStemOf(const std::string& stem, std::size_t j) {
  return stem + "_" + std::to_string(j);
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

std::string PlannedPart::VerticesLeftOutWarning(std::size_t j) const {
  const VertexLoss* loss = LossOf(j);
  return loss != nullptr ? Warning(*loss) : std::string();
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
  return RecordLabel("part", number_, &design_->name) + ": " + what +
         (several ? " are not numbers (nan or inf); they were written as they are"
                  : " is not a number (nan or inf); it was written as it is");
}

void PlannedPart::AppendWarnings(std::vector<std::string>& warnings) const {
  for (const VertexLoss& loss : losses_) warnings.push_back(Warning(loss));
  if (std::string warning = NotANumberWarning(); !warning.empty()) warnings.push_back(std::move(warning));
}

const PlannedPart::VertexLoss* PlannedPart::LossOf(std::size_t j) const {
  const auto found =
      std::lower_bound(losses_.begin(), losses_.end(), j,
                       [](const VertexLoss& loss, std::size_t polygon) { return loss.polygon < polygon; });
  return found != losses_.end() && found->polygon == j ? &*found : nullptr;
}

std::string PlannedPart::Warning(const VertexLoss& loss) const {
  std::string text = RecordLabel("part", number_, &design_->name) + ", " +
                     RecordLabel("polygon", static_cast<std::int64_t>(loss.polygon)) + ": vertex index " +
                     std::to_string(loss.firstIndex);
  if (loss.count > 1) text += " and " + std::to_string(loss.count - 1) + " more";
  text += " beyond the part's " + std::to_string(design_->points.size()) + " points; ";
  text += loss.count > 1 ? "those vertices were left out" : "that vertex was left out";
  return text;
}

}  // namespace kwc2hx
