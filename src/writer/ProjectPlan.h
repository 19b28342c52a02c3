#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "design/DesignDocument.h"
#include "writer/PartNames.h"
#include "writer/PlannedPart.h"

namespace kwc2hx {

// A Hangarix project holds at most this many parts; the rest are left out, with a warning.
inline constexpr int kMaxProjectParts = 30;

// What the Hangarix project made from a design holds, decided once before anything is written: the parts
// kept (the first 30), their numbers and file stems, for each polygon the vertices kept, and what the user
// is told of what was left out. The writer, the picture and the command line's summary all read it. It
// refers to the document, which must outlive it unchanged.
class ProjectPlan {
 public:
  // The parts' stems are claimed from `stems` in part order, so that stems it already holds (files the
  // project must not replace) are not given out again.
  explicit ProjectPlan(const DesignDocument& document, UniqueStems stems = {});
  explicit ProjectPlan(DesignDocument&&, UniqueStems = {}) = delete;  // the document must outlive the plan

  const std::vector<PlannedPart>& Parts() const { return parts_; }
  std::size_t PartsInDesign() const { return partsInDesign_; }
  std::size_t PartsLeftOut() const { return partsInDesign_ - parts_.size(); }
  // The polygons of the parts kept, whatever vertices they keep: one polygon file each.
  std::size_t PolygonCount() const { return polygonCount_; }
  // The project file, a part file per part and a polygon file per polygon.
  std::size_t FileCount() const { return 1 + parts_.size() + polygonCount_; }

  // "the design has 33 parts and a Hangarix project holds 30: the last 3 parts were left out"; empty when
  // no part is left out.
  std::string PartsLeftOutWarning() const;
  // Every warning, few enough lines to fit on a screen: the parts left out, the parts whose coordinates
  // are not all numbers, then one line per part whose polygons lose vertices, and after twelve lines
  // "... and N more parts".
  std::vector<std::string> Warnings() const;

 private:
  std::vector<PlannedPart> parts_;
  std::size_t partsInDesign_ = 0;
  std::size_t polygonCount_ = 0;
};

}  // namespace kwc2hx
