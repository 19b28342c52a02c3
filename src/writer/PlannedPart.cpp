/*
 * Finds which polygon vertices of one design part can be written, and words the warnings about the
 * others. The constructor checks the indices and leaves a loss entry only for a polygon with an
 * unusable one. PolygonAt and the vertex warning work from those entries, while points and names
 * still come from the design part.
 */
#include "writer/PlannedPart.h"

#include <algorithm>

#include "design/FinitePoint.h"
#include "design/UsableVertexIndex.h"
#include "exchange/Windows1252.h"
#include "texts/TextId.h"

namespace kwc2hx {

PlannedPart::PlannedPart(const DesignPart& design, int number, std::string stem)
    : design_(&design), number_(number), stem_(std::move(stem)) {
  const std::size_t pointCount = design.points.size();
  const auto notNumber = [](const DesignPoint& point) { return !IsFinitePoint(point); };
  positionNotNumber_ = notNumber(design.placement.position);
  for (std::size_t j = 0; j < design.polygons.size(); ++j) {
    const std::vector<std::uint32_t>& indices = design.polygons[j].vertexIndices;
    // Only vertices that are kept count here: a nan point that no polygon uses gives no warning,
    // and one used by two polygons counts twice.
    for (const DesignPoint& vertex : KeptVertices(design.points, indices))
      verticesNotNumbers_ += notNumber(vertex);
    // Nearly every polygon keeps all its vertices: one pass that only compares finds them.
    const auto firstOut = std::find_if(indices.begin(), indices.end(), [&](std::uint32_t index) {
      return !IsUsableVertexIndex(index, pointCount);
    });
    if (firstOut == indices.end()) continue;
    // firstKept starts at the number of indices, meaning none found yet. With indices 9, 0, 12, 1
    // where 9 and 12 are unusable, the entry ends with count 2, firstIndex 9 and firstKept 1.
    VertexLoss loss{j, 0, *firstOut, indices.size()};
    for (std::size_t k = 0; k < indices.size(); ++k) {
      if (!IsUsableVertexIndex(indices[k], pointCount)) {
        ++loss.count;
      } else if (loss.firstKept == indices.size()) {
        loss.firstKept = k;
      }
    }
    // Entries are added in ascending j, the order that the binary search in LossOf needs.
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
  // An empty polygon, or one whose indices are all unusable, has firstKept equal to the size, so
  // the pointer stays null.
  if (firstKept < indices.size()) planned.firstKept = &design_->points[indices[firstKept]];
  return planned;
}

Message PlannedPart::Label() const {
  return Message("IDS_PART_LABEL"_text, {std::to_string(number_), Windows1252ToDisplay(design_->name)});
}

namespace {

// The first of `numbers` by name, as many as a line holds, and how many more there are.
template <typename Number>
Message FirstFew(const std::vector<Number>& numbers, std::size_t named) {
  std::vector<Message> items;
  // A single leftover is named rather than counted: with `named` 3, four numbers are all shown,
  // while five give three and "2 more".
  const std::size_t shown = numbers.size() <= named + 1 ? numbers.size() : named;
  for (std::size_t k = 0; k < shown; ++k) items.emplace_back(std::to_string(numbers[k]));
  if (shown < numbers.size())
    items.push_back(Message("IDS_MORE"_text, {std::to_string(numbers.size() - shown)}));
  return ListOf(std::move(items));
}

}  // namespace

Message PlannedPart::VerticesLeftOutWarning() const {
  if (losses_.empty()) return {};
  if (losses_.size() == 1) {
    const VertexLoss& loss = losses_.front();
    const Message polygon("IDS_POLYGON_LABEL"_text, {std::to_string(loss.polygon)});
    const Message points = CountOf(design_->points.size(), "IDS_ONE_POINT"_text, "IDS_POINTS"_text);
    if (loss.count == 1)
      return Message("IDS_VERTEX_LEFT_OUT"_text, {Label(), polygon, std::to_string(loss.firstIndex), points});
    return Message("IDS_VERTICES_LEFT_OUT"_text, {Label(), polygon, std::to_string(loss.firstIndex),
                                                  std::to_string(loss.count - 1), points});
  }
  constexpr std::size_t kNamed = 3;
  std::vector<std::size_t> polygons;
  for (const VertexLoss& loss : losses_) polygons.push_back(loss.polygon);
  return Message("IDS_POLYGONS_LOSING_VERTICES"_text,
                 {Label(), std::to_string(losses_.size()), FirstFew(polygons, kNamed)});
}

Message PlannedPart::NotANumberWarning() const {
  if (verticesNotNumbers_ == 0 && !positionNotNumber_) return {};
  Message what;
  // Chooses the verb: one vertex alone or the position alone takes the singular, several vertices
  // or a vertex with the position the plural.
  bool several = true;
  if (verticesNotNumbers_ > 0) {
    what = CountOf(verticesNotNumbers_, "IDS_ONE_VERTEX"_text, "IDS_VERTICES"_text);
    several = verticesNotNumbers_ > 1;
  }
  if (positionNotNumber_) {
    several = verticesNotNumbers_ > 0;
    what = several ? Message("IDS_AND_ITS_POSITION"_text, {what}) : Message("IDS_PART_POSITION"_text);
  }
  return Message(several ? "IDS_ARE_NOT_NUMBERS"_text : "IDS_IS_NOT_A_NUMBER"_text, {Label(), what});
}

const PlannedPart::VertexLoss* PlannedPart::LossOf(std::size_t j) const {
  const auto found =
      std::lower_bound(losses_.begin(), losses_.end(), j,
                       [](const VertexLoss& loss, std::size_t polygon) { return loss.polygon < polygon; });
  // The search stops at the first entry not below j. With losses in polygons 3 and 9, j = 5 lands
  // on 9, so the result is null: polygon 5 is whole.
  return found != losses_.end() && found->polygon == j ? &*found : nullptr;
}

}  // namespace kwc2hx
