#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "design/DesignDocument.h"
#include "texts/Message.h"
#include "writer/PartNames.h"
#include "writer/PlannedPart.h"

namespace kwc2hx {

// A Hangarix project holds at most this many parts; the rest are left out, with a warning, unless the
// design is written whole into further projects.
inline constexpr int kMaxProjectParts = 30;

// What the Hangarix project made from a design holds: the parts kept (the first 30), their numbers and
// file stems, for each polygon the vertices kept, and what the user is told of what was left out. The
// writer, the picture and the command line's summary all read it. It refers to the document, which must
// outlive it unchanged.
//
// A plan of all parts keeps every part and splits them into projects of 30 in part order: the first
// project holds parts 1 to 30, the second 31 to 60, and so on. Their stems are settled together, so that
// no two parts of any of the projects share a file.
//
// The stems are the one thing that depends on where the project goes: the writer settles them once it has
// read the output directory (SettleStems), and again for a part whose name the file system takes for one
// staged before (RefuseStem). Until then every part has the stem it takes in an empty directory.
class ProjectPlan {
 public:
  // Which parts go into the plan: those the first project holds, or all of them.
  enum class Keep { kFirstProject, kAllParts };

  explicit ProjectPlan(const DesignDocument& document, Keep keep = Keep::kFirstProject);
  explicit ProjectPlan(DesignDocument&&,
                       Keep = Keep::kFirstProject) = delete;  // the document must outlive it

  // Gives the parts, in part order, the first free stem of their names: the sanitized name, then the
  // name + "_2", "_3", ...; a stem is free when `taken` does not hold it and no earlier part has it.
  void SettleStems(UniqueStems taken);
  // The stem of part `i` (from 0) cannot be written: the file system takes one of its names for a name
  // staged before. The stem is taken from then on, and the stems are settled again by the same rule;
  // the parts before `i` keep theirs.
  void RefuseStem(std::size_t i);

  // Every part kept, over all the projects.
  const std::vector<PlannedPart>& Parts() const { return parts_; }
  bool KeepsAllParts() const { return keep_ == Keep::kAllParts; }
  // The projects the parts go into: one at least, also for a design without parts.
  std::size_t ProjectCount() const;
  // The parts of project `k` (from 0), in part order.
  std::span<const PlannedPart> ProjectParts(std::size_t k) const;
  std::size_t PartsInDesign() const { return partsInDesign_; }
  std::size_t PartsLeftOut() const { return partsInDesign_ - parts_.size(); }
  // The polygons of the parts kept, whatever vertices they keep: one polygon file each.
  std::size_t PolygonCount() const { return polygonCount_; }
  // A project file per project, a part file per part and a polygon file per polygon.
  std::size_t FileCount() const { return ProjectCount() + parts_.size() + polygonCount_; }

  // "the design has 33 parts and a Hangarix project holds 30: the last 3 parts were left out"; empty when
  // no part is left out.
  Message PartsLeftOutWarning() const;
  // Every warning, few enough lines to fit on a screen: the parts left out, the parts whose coordinates
  // are not all numbers, then one line per part whose polygons lose vertices, and after twelve lines
  // "... and N more parts".
  std::vector<Message> Warnings() const;

 private:
  Keep keep_;
  std::vector<PlannedPart> parts_;
  UniqueStems taken_;  // what the directory and the file system keep from the parts
  std::size_t partsInDesign_ = 0;
  std::size_t polygonCount_ = 0;
};

}  // namespace kwc2hx
