#include "export/PolygonTriangulator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace kwc2hx::test {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The polygon's area projected onto the plane of `normal`: half its vector area along the normal.
double ProjectedArea(const std::vector<Vec3>& points, const Vec3& normal) {
  Vec3 sum{};
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Vec3 c = Cross(points[i], points[(i + 1) % points.size()]);
    for (int k = 0; k < 3; ++k) sum[k] += c[k];
  }
  return std::fabs(Dot(sum, normal)) / 2;
}

// The two coordinates of `point` in the plane that the normal's largest component leaves out.
std::array<double, 2> Flat(const Vec3& point, const Vec3& normal) {
  int drop = 0;
  for (int k = 1; k < 3; ++k) {
    if (std::fabs(normal[k]) > std::fabs(normal[drop])) drop = k;
  }
  return {point[(drop + 1) % 3], point[(drop + 2) % 3]};
}

// Inside by the odd rule, in the projection along the normal.
bool Inside(const Vec3& point, const std::vector<Vec3>& polygon, const Vec3& normal) {
  const auto [px, py] = Flat(point, normal);
  bool inside = false;
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const auto [xi, yi] = Flat(polygon[i], normal);
    const auto [xj, yj] = Flat(polygon[j], normal);
    if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

// How far `point` is from the polygon's outline.
double DistanceToOutline(const Vec3& point, const std::vector<Vec3>& polygon) {
  double nearest = INFINITY;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const Vec3& a = polygon[i];
    const Vec3 edge = Minus(polygon[(i + 1) % polygon.size()], a);
    const double length2 = Dot(edge, edge);
    const double t = length2 > 0 ? std::clamp(Dot(Minus(point, a), edge) / length2, 0.0, 1.0) : 0.0;
    const Vec3 d = Minus(point, {a[0] + t * edge[0], a[1] + t * edge[1], a[2] + t * edge[2]});
    nearest = std::min(nearest, std::sqrt(Dot(d, d)));
  }
  return nearest;
}

// Points of the plane (u, v) placed in 3-D: u, v and the axis `normalAxis` left at `height`.
std::vector<Vec3> InPlane(int normalAxis, const std::vector<std::array<double, 2>>& uv, double height = 0) {
  std::vector<Vec3> points;
  for (const auto& [u, v] : uv) {
    Vec3 p{};
    p[(normalAxis + 1) % 3] = u;
    p[(normalAxis + 2) % 3] = v;
    p[normalAxis] = height;
    points.push_back(p);
  }
  return points;
}

const std::vector<std::array<double, 2>> kEll = {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {0, 3}};  // area 6

std::vector<std::array<double, 2>> Reversed(std::vector<std::array<double, 2>> uv) {
  std::reverse(uv.begin(), uv.end());
  return uv;
}

std::vector<Vec3> Scaled(std::vector<Vec3> points, double factor) {
  for (Vec3& p : points) {
    for (double& value : p) value *= factor;
  }
  return points;
}

struct Case {
  std::string name;
  std::vector<Vec3> points;
  bool triangulated;
  double area;  // the planar simple ones; 0: not checked
  // Not self-intersecting: the triangles' area seen along the normal is the polygon's, however it bends.
  bool simple = true;
};

TEST(PolygonTriangulator, CutsPolygonsIntoTrianglesThatCoverThem) {
  const Case cases[] = {
      {"concave in the x-y plane", InPlane(2, kEll, 5), true, 6},
      {"concave in the y-z plane", InPlane(0, kEll, -2), true, 6},
      {"concave in the z-x plane, clockwise", InPlane(1, Reversed(kEll), 1), true, 6},
      {"concave and tilted",
       {{0, 0, 0}, {4, 0, 4}, {4, 1, 4}, {1, 1, 1}, {1, 3, 1}, {0, 3, 0}},
       true,
       6 * std::sqrt(2.0)},
      {"edges split into collinear points",
       InPlane(2,
               {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {3, 3}, {2, 3}, {1.5, 3}, {0, 3}, {0, 1.5}}),
       true, 9},
      {"a concave polygon with collinear points on its notch",
       InPlane(2, {{0, 0}, {2, 0}, {4, 0}, {4, 1}, {2, 1}, {1, 1}, {1, 2}, {1, 3}, {0, 3}, {0, 1}}), true, 6},
      {"a vertex repeated in a row", InPlane(2, {{0, 0}, {2, 0}, {2, 0}, {2, 2}, {0, 2}}), true, 4},
      {"the first vertex repeated at the end", InPlane(1, {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}), true, 4},
      {"a vertex visited twice", InPlane(2, {{0, 0}, {4, 0}, {2, 2}, {4, 4}, {0, 4}, {2, 2}}), true, 8},
      {"tiny coordinates", Scaled(InPlane(2, kEll), 1e-150), true, 6e-300},
      {"subnormal coordinates", Scaled(InPlane(2, kEll), 1e-320), true, 0},
      {"huge coordinates", Scaled(InPlane(0, kEll), 1e30), true, 6e60},
      {"not planar: one corner lifted", {{0, 0, 0}, {2, 0, 0}, {2, 2, 0.5}, {0, 2, 0}}, true, 0},
      {"not planar and concave",
       {{0, 0, 0}, {4, 0, 0.2}, {4, 1, 0}, {1, 1, 0.3}, {1, 3, 0}, {0, 3, -0.1}},
       true,
       0},
      {"self-intersecting: a bow tie with lobes of two sizes", InPlane(2, {{0, 0}, {4, 2}, {4, 0}, {0, 4}}),
       true, 0, false},
      {"self-intersecting: a symmetric bow tie", InPlane(2, {{0, 0}, {2, 2}, {2, 0}, {0, 2}}), true, 0,
       false},
      {"self-intersecting: a star", InPlane(2, {{0, 3}, {1.8, -2.4}, {-2.9, 0.9}, {2.9, 0.9}, {-1.8, -2.4}}),
       true, 0, false},
      {"all points on a line", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}}, false, 0},
      {"all points on a line, not in order", {{0, 0, 0}, {3, 3, 3}, {1, 1, 1}, {2, 2, 2}}, false, 0},
      {"a spike that goes out and back", InPlane(2, {{0, 0}, {3, 1}, {0, 0}, {3, 1}}), false, 0},
      {"all points the same", {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}, false, 0},
      {"two points", {{0, 0, 0}, {1, 0, 0}}, false, 0},
      {"a coordinate not a number", {{0, 0, 0}, {1, 0, 0}, {1, kNaN, 0}, {0, 1, 0}}, false, 0},
      {"an infinite coordinate", {{0, 0, 0}, {kInf, 0, 0}, {0, 1, 0}}, false, 0},
      {"no points", {}, false, 0},
  };
  PolygonTriangulator triangulator;
  PolygonTriangulator::Triangles triangles;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(triangulator.Triangulate(c.points, triangles), c.triangulated);
    if (!c.triangulated) continue;
    ASSERT_EQ(triangles.indices.size() % 3, 0u);
    ASSERT_GE(triangles.vertices.size(), c.points.size());
    for (std::size_t i = 0; i < c.points.size(); ++i) EXPECT_EQ(triangles.vertices[i], c.points[i]);
    EXPECT_NEAR(Dot(triangles.normal, triangles.normal), 1, 1e-12);

    // The polygon's own normal; a figure eight whose loops cancel has none, and is checked against the
    // normal of its plane.
    Vec3 newell = NewellNormal(c.points);
    if (newell == Vec3{}) newell = triangles.normal;
    EXPECT_EQ(triangles.normal, newell);

    // The geometry is checked at a scale near one (a power of two, exactly), so that the areas of tiny
    // and huge polygons neither underflow nor overflow.
    double largest = 0;
    for (const Vec3& p : c.points) {
      for (const double v : p) largest = std::max(largest, std::fabs(v));
    }
    const int exponent = std::ilogb(largest);
    const auto unit = [exponent](std::vector<Vec3> points) {
      for (Vec3& p : points) {
        for (double& v : p) v = std::ldexp(v, -exponent);
      }
      return points;
    };
    const std::vector<Vec3> outline = unit(c.points);
    const std::vector<Vec3> vertices = unit(triangles.vertices);
    const double areaScale = std::ldexp(1.0, -2 * exponent);
    double area = 0;
    for (std::size_t t = 0; t < triangles.indices.size(); t += 3) {
      SCOPED_TRACE("triangle " + std::to_string(t / 3));
      const Vec3& a = vertices.at(triangles.indices[t]);
      const Vec3& b = vertices.at(triangles.indices[t + 1]);
      const Vec3& d = vertices.at(triangles.indices[t + 2]);
      const Vec3 cross = Cross(Minus(b, a), Minus(d, a));
      EXPECT_GT(Dot(cross, newell), 0) << "flipped against the polygon's normal, or without area";
      area += std::sqrt(Dot(cross, cross)) / 2;
      for (const Vec3* corner : {&a, &b, &d}) {
        EXPECT_LE(DistanceToOutline(*corner, outline), 1e-12) << "a corner off the outline";
      }
      const Vec3 centroid{(a[0] + b[0] + d[0]) / 3, (a[1] + b[1] + d[1]) / 3, (a[2] + b[2] + d[2]) / 3};
      EXPECT_TRUE(Inside(centroid, outline, newell)) << "outside the polygon";
    }
    if (c.area > 0) {
      EXPECT_NEAR(area / areaScale, c.area, c.area * 1e-9);
    }
    if (c.simple) {
      const double projected = ProjectedArea(outline, newell);
      double triangles_projected = 0;
      for (std::size_t t = 0; t < triangles.indices.size(); t += 3) {
        const Vec3& a = vertices[triangles.indices[t]];
        triangles_projected += Dot(Cross(Minus(vertices[triangles.indices[t + 1]], a),
                                         Minus(vertices[triangles.indices[t + 2]], a)),
                                   newell) /
                               2;
      }
      EXPECT_NEAR(triangles_projected, projected, projected * 1e-9);
    }
  }
}

TEST(PolygonTriangulator, NewellNormalCountsEveryVertex) {
  // The first three vertices of this polygon turn the other way from the whole.
  const std::vector<std::array<double, 2>> outline = {{0, 0}, {1, 1}, {2, 0}, {2, 3}, {0, 3}};
  EXPECT_EQ(NewellNormal(InPlane(2, outline)), (Vec3{0, 0, 1}));
  EXPECT_EQ(NewellNormal(InPlane(2, Reversed(outline))), (Vec3{0, 0, -1}));
  // Bent out of its plane, it still gets the normal of the plane it is closest to.
  const Vec3 bent = NewellNormal(std::vector<Vec3>{{0, 0, 0}, {2, 0, 0.1}, {2, 2, 0}, {0, 2, 0.1}});
  EXPECT_NEAR(bent[2], 1, 1e-12);
}

}  // namespace
}  // namespace kwc2hx::test
