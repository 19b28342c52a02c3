#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kwc2hx {

// Subpaths that look alike (closed polygons, lines and dots, in tenths of a pixel, the finest step the
// text holds) written as few SVG path elements. One fill and one stroke paint a whole path, so the
// order of its subpaths does not show: they are written row by row, each move to the next one short
// and relative where that is shorter, and dots on one pixel are written once. A dot is an open subpath
// of no length, which the picture's round caps draw.
// Renderers keep a path's edges sorted along each line of pixels, and pay for every crossing of two
// of its edges: a path of thousands of long crossing edges takes minutes where the same edges as
// separate paths take seconds. So a path element ends once its outlines reach a length, and the next
// one takes over.
class SvgPathData {
 public:
  // The finest step of the picture's coordinates.
  static constexpr std::int32_t kTenthsPerPixel = 10;

  struct Point {
    std::int32_t x;  // tenths of a pixel
    std::int32_t y;
    bool operator==(const Point&) const = default;
  };

  // `outlineBudget` is the outline's length, in tenths of a pixel, that a path element reaches before the
  // next one begins (lengths measured along x and y).
  explicit SvgPathData(std::int64_t outlineBudget) : outlineBudget_(outlineBudget) {}

  // At least three vertices.
  void AddClosed(const std::vector<Point>& vertices);
  void AddLine(const Point& from, const Point& to);
  // A dot in the middle of the pixel whose top left corner is `column`, `row` pixels from the origin.
  void AddDot(std::int32_t column, std::int32_t row);

  // Appends the path elements to `out`, each `<path ATTRIBUTES d="..."/>` on a line of its own; none
  // when nothing was added.
  void AppendElements(std::string& out, const std::string& attributes);

 private:
  enum class Kind : std::uint8_t { kClosed, kLine, kDot };
  struct Subpath {
    std::int32_t row;  // the pixel row of the first vertex, for the order only
    std::int32_t x;    // the first vertex's
    Kind kind;
    std::size_t first;  // in vertices_
    std::size_t count;
    std::int64_t outline;  // its length along x and y, in tenths of a pixel
  };

  void Add(Kind kind, const Point* vertices, std::size_t count);

  std::int64_t outlineBudget_;
  std::vector<Point> vertices_;
  std::vector<Subpath> subpaths_;
};

}  // namespace kwc2hx
