#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kwc2hx {

// One SVG path of many subpaths: closed polygons, lines and dots, in tenths of a pixel, the finest step
// its text holds. One fill and one stroke paint the whole path, so the order of its subpaths does not
// show: they are written row by row, each move to the next one short and relative where that is
// shorter, and dots on one pixel are written once. A dot is an open subpath of no length, which the
// picture's round caps draw.
class PreviewPath {
 public:
  struct Point {
    std::int32_t x;  // tenths of a pixel
    std::int32_t y;
    bool operator==(const Point&) const = default;
  };

  // At least three vertices.
  void AddClosed(const std::vector<Point>& vertices);
  void AddLine(const Point& from, const Point& to);
  // A dot in the middle of the pixel whose top left corner is `column`, `row` pixels from the origin.
  void AddDot(std::int32_t column, std::int32_t row);

  bool Empty() const { return subpaths_.empty(); }
  // Appends the path's data, a d attribute's value, to `out`.
  void AppendData(std::string& out);

 private:
  enum class Kind : std::uint8_t { kClosed, kLine, kDot };
  struct Subpath {
    std::int32_t row;  // the pixel row of the first vertex, for the order only
    std::int32_t x;    // the first vertex's
    Kind kind;
    std::size_t first;  // in vertices_
    std::size_t count;
  };

  void Add(Kind kind, const Point* vertices, std::size_t count);

  std::vector<Point> vertices_;
  std::vector<Subpath> subpaths_;
};

}  // namespace kwc2hx
