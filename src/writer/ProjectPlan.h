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

// What the Hangarix project made from a design holds: the parts kept (the first 30), their numbers and
// file stems, for each polygon the vertices kept, and what the user is told of what was left out. The
// writer, the picture and the command line's summary all read it. It refers to the document, which must
// outlive it unchanged.
//
// The stems are the one thing that depends on where the project goes: the writer settles them once it has
// read the output directory (SettleStems), and again for a part whose name the file system takes for one
// staged before (RefuseStem). Until then every part has the stem it takes in an empty directory.
class ProjectPlan {
 public:
  explicit ProjectPlan(const DesignDocument& document);
  explicit ProjectPlan(DesignDocument&&) = delete;  // the document must outlive the plan

  // Gives the parts, in part order, the first free stem of their names: the sanitized name, then the
  // name + "_2", "_3", ...; a stem is free when `taken` does not hold it and no earlier part has it.
  void SettleStems(UniqueStems taken);
  // The stem of part `i` (from 0) cannot be written: the file system takes one of its names for a name
  // staged before. The stem is taken from then on, and the stems are settled again by the same rule;
  // the parts before `i` keep theirs.
  void RefuseStem(std::size_t i);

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
  UniqueStems taken_;  // what the directory and the file system keep from the parts
  std::size_t partsInDesign_ = 0;
  std::size_t polygonCount_ = 0;
};

}  // namespace kwc2hx
