#include "preview/PartViewPaths.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace kwc2hx {
namespace {

using Point = SvgPathData::Point;

constexpr std::int64_t kTenthsPerPixel = SvgPathData::kTenthsPerPixel;

std::int32_t FloorDivide(std::int64_t value, std::int64_t divisor) {
  std::int64_t quotient = value / divisor;
  if (value % divisor != 0 && (value < 0) != (divisor < 0)) --quotient;
  return static_cast<std::int32_t>(quotient);
}

}  // namespace

void PartViewPaths::AddPolygon(std::vector<Point>& vertices) {
  vertices.erase(std::unique(vertices.begin(), vertices.end()), vertices.end());
  while (vertices.size() > 1 && vertices.back() == vertices.front()) vertices.pop_back();

  const auto [left, right] = std::minmax_element(vertices.begin(), vertices.end(),
                                                 [](const Point& a, const Point& b) { return a.x < b.x; });
  const auto [top, bottom] = std::minmax_element(vertices.begin(), vertices.end(),
                                                 [](const Point& a, const Point& b) { return a.y < b.y; });
  if (right->x - left->x < kTenthsPerPixel && bottom->y - top->y < kTenthsPerPixel) {
    paths_[0].AddDot(FloorDivide(std::int64_t{left->x} + right->x, 2 * kTenthsPerPixel),
                     FloorDivide(std::int64_t{top->y} + bottom->y, 2 * kTenthsPerPixel));
    return;
  }

  // On one line when every vertex lies on the line from the first to the one farthest from it; the
  // line's ends are then the vertices farthest along it either way.
  const Point origin = vertices.front();
  const auto offset = [&](const Point& p) {
    return std::pair<std::int64_t, std::int64_t>{std::int64_t{p.x} - origin.x, std::int64_t{p.y} - origin.y};
  };
  const Point far = *std::max_element(vertices.begin(), vertices.end(), [&](const Point& a, const Point& b) {
    const auto [ax, ay] = offset(a);
    const auto [bx, by] = offset(b);
    return ax * ax + ay * ay < bx * bx + by * by;
  });
  // Plain locals, not a structured binding: the lambdas below capture them.
  const std::int64_t dx = offset(far).first;
  const std::int64_t dy = offset(far).second;
  const bool onOneLine = std::all_of(vertices.begin(), vertices.end(), [&](const Point& p) {
    const auto [px, py] = offset(p);
    return dx * py - dy * px == 0;
  });
  if (onOneLine) {
    const auto [from, to] =
        std::minmax_element(vertices.begin(), vertices.end(), [&](const Point& a, const Point& b) {
          const auto [ax, ay] = offset(a);
          const auto [bx, by] = offset(b);
          return ax * dx + ay * dy < bx * dx + by * dy;
        });
    paths_[0].AddLine(*from, *to);
    return;
  }

  // Twice the signed area; positive for a polygon turned clockwise on the page, whose y grows downwards.
  std::int64_t twiceArea = 0;
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const Point& a = vertices[i];
    const Point& b = vertices[(i + 1) % vertices.size()];
    twiceArea += std::int64_t{a.x} * b.y - std::int64_t{b.x} * a.y;
  }
  paths_[twiceArea >= 0 ? 0 : 1].AddClosed(vertices);
}

}  // namespace kwc2hx
