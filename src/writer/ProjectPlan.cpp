/*
 * Turns a design into the list of parts to write, splits that list into projects by index
 * arithmetic, and words the warnings about what is lost. The constructor picks the parts and
 * counts their polygons; after that only the stems change, through SettleStems, which RefuseStem
 * runs again with one more stem taken. The part list keeps its length while stems are settled
 * again, so spans and pointers into it stay valid, but a stem read earlier may be outdated.
 */
#include "writer/ProjectPlan.h"

#include <algorithm>
#include <optional>

#include "texts/TextId.h"

namespace kwc2hx {

ProjectPlan::ProjectPlan(const DesignDocument& document, Keep keep)
    : keep_(keep), partsInDesign_(document.parts.size()) {
  const std::size_t kept =
      keep == Keep::kAllParts ? partsInDesign_ : std::min<std::size_t>(partsInDesign_, kMaxProjectParts);
  parts_.reserve(kept);
  for (std::size_t i = 0; i < kept; ++i) {
    const DesignPart& part = document.parts[i];
    // The number counts through the whole design, so the first part of the second project is 31,
    // not 1. The stem stays empty until SettleStems below fills it.
    parts_.emplace_back(part, static_cast<int>(i + 1), std::string());
    polygonCount_ += part.polygons.size();
  }
  SettleStems({});
}

std::size_t ProjectPlan::ProjectCount() const {
  constexpr std::size_t kPerProject = kMaxProjectParts;
  // Rounds up: 30 parts give (30 + 29) / 30 = 1 project, 31 give 60 / 30 = 2.
  return parts_.empty() ? 1 : (parts_.size() + kPerProject - 1) / kPerProject;
}

std::span<const PlannedPart> ProjectPlan::ProjectParts(std::size_t k) const {
  constexpr std::size_t kPerProject = kMaxProjectParts;
  // Clamped so that a `k` past the last project yields an empty span instead of an offset beyond
  // the end. With 65 parts, project 2 starts at 60 and holds 5.
  const std::size_t first = std::min(k * kPerProject, parts_.size());
  return std::span<const PlannedPart>(parts_).subspan(first, std::min(kPerProject, parts_.size() - first));
}

void ProjectPlan::SettleStems(UniqueStems taken) {
  taken_ = std::move(taken);
  // The parts claim from a copy: `taken_` must stay free of their own stems, or settling again
  // would find each part's present stem occupied by itself.
  UniqueStems stems = taken_;
  for (PlannedPart& part : parts_)
    part.stem_ = stems.Claim(SanitizePartName(part.Design().name), part.PolygonCount());
}

void ProjectPlan::RefuseStem(std::size_t i) {
  UniqueStems taken = std::move(taken_);
  // Read before SettleStems overwrites it. As the enlarged set is stored again, refusals add up
  // from one call to the next.
  taken.Reserve(parts_[i].Stem());
  SettleStems(std::move(taken));
}

Message ProjectPlan::PartsLeftOutWarning() const {
  const std::size_t leftOut = PartsLeftOut();
  if (leftOut == 0) return {};
  return Message::Counted(
      leftOut, "IDS_PART_LEFT_OUT"_text, "IDS_PARTS_LEFT_OUT"_text,
      {std::to_string(partsInDesign_), std::to_string(kMaxProjectParts), std::to_string(leftOut)});
}

namespace {

// The parts a line names: all of them when at most one would be left out, else the first `named` and
// how many more there are ("3 more parts").
struct NamedParts {
  std::vector<Message> names;
  std::optional<Message> more;
};

NamedParts FirstParts(std::vector<Message> names, std::size_t named) {
  NamedParts parts;
  // One part over the limit is named too, since "1 more" would save nothing: with `named` 3, four
  // parts are all named, five become three and "2 more".
  if (names.size() > named + 1) {
    parts.more = Message("IDS_MORE_PARTS"_text, {std::to_string(names.size() - named)});
    names.resize(named);
  }
  parts.names = std::move(names);
  return parts;
}

}  // namespace

std::vector<Message> ProjectPlan::Warnings() const {
  std::vector<Message> warnings;
  if (PartsLeftOut() > 0) warnings.push_back(PartsLeftOutWarning());

  std::vector<const PlannedPart*> notNumbers;
  for (const PlannedPart& part : parts_) {
    if (part.HasCoordinatesNotNumbers()) notNumbers.push_back(&part);
  }
  if (notNumbers.size() == 1) {
    warnings.push_back(notNumbers.front()->NotANumberWarning());
  } else if (!notNumbers.empty()) {
    constexpr std::size_t kNamed = 3;
    std::vector<Message> labels;
    for (const PlannedPart* part : notNumbers) labels.push_back(part->Label());
    NamedParts parts = FirstParts(std::move(labels), kNamed);
    if (parts.more) parts.names.push_back(*parts.more);
    warnings.push_back(Message("IDS_NOT_NUMBERS_IN_PARTS"_text, {ListOf(std::move(parts.names))}));
  }

  // Vertices left out: one part says which polygons; several are one line, each part with its count.
  std::vector<const PlannedPart*> losing;
  std::size_t polygonsLosing = 0;
  for (const PlannedPart& part : parts_) {
    if (part.PolygonsLosingVertices() == 0) continue;
    losing.push_back(&part);
    // Sums over every losing part, so the total also covers those the line only counts as "more".
    polygonsLosing += part.PolygonsLosingVertices();
  }
  if (losing.size() == 1) {
    warnings.push_back(losing.front()->VerticesLeftOutWarning());
  } else if (!losing.empty()) {
    constexpr std::size_t kNamed = 5;
    std::vector<Message> labels;
    for (const PlannedPart* part : losing)
      labels.push_back(
          Message("IDS_WITH_NOTE"_text, {part->Label(), std::to_string(part->PolygonsLosingVertices())}));
    // The parts with their counts are a plain series, "a (2), b (1), c (4)": the "and" is for the rest.
    const NamedParts parts = FirstParts(std::move(labels), kNamed);
    Message list = SeriesOf(parts.names);
    if (parts.more) list = Message("IDS_LIST_LAST"_text, {list, *parts.more});
    warnings.push_back(
        Message("IDS_VERTICES_LEFT_OUT_OF_PARTS"_text, {std::to_string(polygonsLosing), list}));
  }
  return warnings;
}

}  // namespace kwc2hx
