#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "design/DesignPart.h"
#include "texts/Message.h"
#include "writer/KeptVertices.h"

namespace kwc2hx {

// One part as the project holds it: its number in the design, the stem of its files, and for each
// polygon the vertices kept. It refers to the design's part, which must outlive it unchanged. Only the
// polygons that lose vertices take memory of their own: a part of a million whole polygons costs
// nothing beyond its stem.
class PlannedPart {
 public:
  // What the project holds of one polygon.
  struct Polygon {
    const DesignPolygon& design;
    KeptVertices vertices;  // in the order they are written
    std::size_t verticesKept = 0;
    const DesignPoint* firstKept = nullptr;  // the first vertex written; none when nothing is kept
    std::size_t verticesLeftOut = 0;         // indices that name no point of the part
    std::uint32_t firstIndexLeftOut = 0;
  };

  // `number` counts the parts of the design from 1.
  PlannedPart(const DesignPart& design, int number, std::string stem);
  PlannedPart(DesignPart&&, int, std::string) = delete;  // the part must outlive the plan

  const DesignPart& Design() const { return *design_; }
  int Number() const { return number_; }
  // The stem of the part's files (ProjectLayout names them), as the plan decided it.
  const std::string& Stem() const { return stem_; }
  std::size_t PolygonCount() const { return static_cast<std::size_t>(design_->GetPolygonCount()); }
  Polygon PolygonAt(std::size_t j) const;

  // What the user is told of the part's polygons that lose vertices, in one line: "part 3 "Wing": 12
  // polygons name vertices the part does not have (polygons 3, 7, 9 and 9 more); they were left out";
  // empty when none does.
  Message VerticesLeftOutWarning() const;
  // How many of its polygons name vertices the part does not have.
  std::size_t PolygonsLosingVertices() const { return losses_.size(); }
  // What the user is told of coordinates that are not numbers (nan, inf) in the vertices written or in
  // the part's position, which are written as they are; empty when there are none.
  Message NotANumberWarning() const;
  bool HasCoordinatesNotNumbers() const { return verticesNotNumbers_ > 0 || positionNotNumber_; }
  // "part 3 "Wing"", as messages name the part.
  Message Label() const;

 private:
  struct VertexLoss {
    std::size_t polygon;
    std::size_t count;
    std::uint32_t firstIndex;
    std::size_t firstKept;  // the position of the first index kept; the number of indices when none is
  };

  const VertexLoss* LossOf(std::size_t j) const;

  // The plan settles the stems once the output directory is known.
  friend class ProjectPlan;

  const DesignPart* design_;
  int number_;
  std::string stem_;
  std::vector<VertexLoss> losses_;      // in polygon order
  std::size_t verticesNotNumbers_ = 0;  // vertices written whose coordinates are not all numbers
  bool positionNotNumber_ = false;
};

}  // namespace kwc2hx
