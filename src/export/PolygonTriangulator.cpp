#include "export/PolygonTriangulator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>

#include "export/GluTessellator.h"

namespace kwc2hx {
namespace {

// Below this share of the polygon's squared extent an area is rounding noise: the points are on a line.
constexpr double kNoArea = 1e-14;

Vec3 RawNewell(std::span<const Vec3> points) {
  Vec3 sum{};
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Vec3& a = points[i];
    const Vec3& b = points[(i + 1) % points.size()];
    sum[0] += (a[1] - b[1]) * (a[2] + b[2]);
    sum[1] += (a[2] - b[2]) * (a[0] + b[0]);
    sum[2] += (a[0] - b[0]) * (a[1] + b[1]);
  }
  return sum;
}

// `vector` made unit length; zero when it is too short to have a direction.
Vec3 Unit(const Vec3& vector, double shortest) {
  const double length = std::sqrt(Dot(vector, vector));
  if (!(length > shortest) || !std::isfinite(length)) return {};
  return {vector[0] / length, vector[1] / length, vector[2] / length};
}

bool IsZero(const Vec3& vector) {
  return vector[0] == 0 && vector[1] == 0 && vector[2] == 0;
}

// An outline whose loops cancel out (a figure eight) has no Newell normal, yet encloses area: the plane
// through the first point, the point farthest from it and the point farthest from that line.
Vec3 SpanningNormal(std::span<const Vec3> points) {
  const Vec3& origin = points[0];
  Vec3 farthest = origin;  // not "far": Windows' headers define that word away
  double farthestSquared = 0;
  for (const Vec3& point : points) {
    const Vec3 d = Minus(point, origin);
    if (Dot(d, d) > farthestSquared) {
      farthestSquared = Dot(d, d);
      farthest = point;
    }
  }
  const Vec3 axis = Minus(farthest, origin);
  Vec3 best{};
  for (const Vec3& point : points) {
    const Vec3 cross = Cross(axis, Minus(point, origin));
    if (Dot(cross, cross) > Dot(best, best)) best = cross;
  }
  return Unit(best, kNoArea);
}

// Where the edge a0-a1 meets the edge b0-b1: the midpoint of the shortest line between them, which for
// edges in one plane is their crossing; `fallback` when they are parallel.
Vec3 Crossing(const Vec3& a0, const Vec3& a1, const Vec3& b0, const Vec3& b1, const Vec3& fallback) {
  const Vec3 u = Minus(a1, a0);
  const Vec3 v = Minus(b1, b0);
  const Vec3 w = Minus(a0, b0);
  const double uu = Dot(u, u), uv = Dot(u, v), vv = Dot(v, v), uw = Dot(u, w), vw = Dot(v, w);
  const double denominator = uu * vv - uv * uv;
  if (!(denominator > 1e-24 * uu * vv)) return fallback;
  const double s = std::clamp((uv * vw - vv * uw) / denominator, 0.0, 1.0);
  const double t = std::clamp((uu * vw - uv * uw) / denominator, 0.0, 1.0);
  return {(a0[0] + s * u[0] + b0[0] + t * v[0]) / 2, (a0[1] + s * u[1] + b0[1] + t * v[1]) / 2,
          (a0[2] + s * u[2] + b0[2] + t * v[2]) / 2};
}

// What the callbacks fill in while gluTessEndPolygon runs. A vertex's data is its position in
// `vertices` plus one, as the tessellator takes a null pointer for a missing vertex.
struct Session {
  PolygonTriangulator::Triangles* out = nullptr;
  std::vector<Vec3> scaled;  // the vertices as the tessellator sees them
  int exponent = 0;          // vertices = scaled * 2^exponent
  std::uint32_t pending[3] = {};
  int pendingCount = 0;
  GLenum error = 0;
  std::exception_ptr failure;
};

void* Data(std::size_t index) {
  return reinterpret_cast<void*>(static_cast<std::uintptr_t>(index) + 1);
}
std::uint32_t Index(void* data) {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(data) - 1);
}

// The edge flag callback makes the tessellator give separate triangles only, never fans or strips.
void APIENTRY OnEdgeFlag(GLboolean, void*) {}
void APIENTRY OnBegin(GLenum, void*) {}

void APIENTRY OnVertex(void* vertex, void* sessionData) {
  Session& session = *static_cast<Session*>(sessionData);
  if (session.failure) return;
  try {
    session.pending[session.pendingCount++] = Index(vertex);
    if (session.pendingCount < 3) return;
    session.pendingCount = 0;
    const Vec3& a = session.scaled[session.pending[0]];
    const Vec3& b = session.scaled[session.pending[1]];
    const Vec3& c = session.scaled[session.pending[2]];
    if (IsZero(Cross(Minus(b, a), Minus(c, a)))) return;  // a sliver along collinear points adds nothing
    session.out->indices.insert(session.out->indices.end(), session.pending, session.pending + 3);
  } catch (...) {
    session.failure = std::current_exception();
  }
}

void APIENTRY OnCombine(GLdouble coords[3], void* neighbours[4], GLfloat[4], void** result,
                        void* sessionData) {
  Session& session = *static_cast<Session*>(sessionData);
  *result = neighbours[0];  // something valid, whatever happens below
  if (session.failure) return;
  try {
    Vec3 point{coords[0], coords[1], coords[2]};
    if (neighbours[2] != nullptr && neighbours[3] != nullptr) {
      // Two edges cross. The tessellator rebuilds the crossing from weights of single precision; this
      // finds it in double precision, from the edges themselves.
      point = Crossing(session.scaled[Index(neighbours[0])], session.scaled[Index(neighbours[1])],
                       session.scaled[Index(neighbours[2])], session.scaled[Index(neighbours[3])], point);
    }
    // A vertex repeated in the outline is merged with itself: hand back the one that exists.
    for (int i = 0; i < 4; ++i) {
      if (neighbours[i] != nullptr && session.scaled[Index(neighbours[i])] == point) {
        *result = neighbours[i];
        return;
      }
    }
    session.scaled.push_back(point);
    session.out->vertices.push_back({std::ldexp(point[0], session.exponent),
                                     std::ldexp(point[1], session.exponent),
                                     std::ldexp(point[2], session.exponent)});
    *result = Data(session.scaled.size() - 1);
  } catch (...) {
    session.failure = std::current_exception();
  }
}

void APIENTRY OnError(GLenum error, void* sessionData) {
  Session& session = *static_cast<Session*>(sessionData);
  if (session.error == 0) session.error = error;
}

// Polygons are worked at a scale near one, so that neither tiny nor huge coordinates overflow or
// underflow: the points times 2^-exponent, with the exponent of the largest coordinate. kNoScale when
// every coordinate is zero or one is not finite.
constexpr int kNoScale = std::numeric_limits<int>::min();

int ScaleExponent(std::span<const Vec3> points) {
  double largest = 0;
  for (const Vec3& point : points) {
    for (const double value : point) {
      if (!std::isfinite(value)) return kNoScale;
      largest = std::max(largest, std::fabs(value));
    }
  }
  if (!(largest > 0)) return kNoScale;
  return std::ilogb(largest);
}

void ScaleDown(std::span<const Vec3> points, int exponent, std::vector<Vec3>& scaled) {
  scaled.clear();
  scaled.reserve(points.size());
  for (const Vec3& point : points) {
    scaled.push_back(
        {std::ldexp(point[0], -exponent), std::ldexp(point[1], -exponent), std::ldexp(point[2], -exponent)});
  }
}

using GluCallback = void(APIENTRY*)();

}  // namespace

Vec3 NewellNormal(std::span<const Vec3> points) {
  if (points.size() < 3) return {};
  const int exponent = ScaleExponent(points);
  if (exponent == kNoScale) return {};
  std::vector<Vec3> scaled;
  ScaleDown(points, exponent, scaled);
  return Unit(RawNewell(scaled), kNoArea);
}

PolygonTriangulator::PolygonTriangulator() : glu_(GluTessellatorFunctions()), tess_(glu_.newTess()) {
  if (tess_ == nullptr) throw std::bad_alloc();
  glu_.tessProperty(tess_, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
  glu_.tessCallback(tess_, GLU_TESS_BEGIN_DATA, reinterpret_cast<GluCallback>(&OnBegin));
  glu_.tessCallback(tess_, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<GluCallback>(&OnEdgeFlag));
  glu_.tessCallback(tess_, GLU_TESS_VERTEX_DATA, reinterpret_cast<GluCallback>(&OnVertex));
  glu_.tessCallback(tess_, GLU_TESS_COMBINE_DATA, reinterpret_cast<GluCallback>(&OnCombine));
  glu_.tessCallback(tess_, GLU_TESS_ERROR_DATA, reinterpret_cast<GluCallback>(&OnError));
}

PolygonTriangulator::~PolygonTriangulator() {
  glu_.deleteTess(tess_);
}

bool PolygonTriangulator::Triangulate(std::span<const Vec3> points, Triangles& triangles) {
  triangles.vertices.assign(points.begin(), points.end());
  triangles.indices.clear();
  triangles.normal = {};
  if (points.size() < 3) return false;

  const int exponent = ScaleExponent(points);
  if (exponent == kNoScale) return false;
  Session session;
  session.out = &triangles;
  session.exponent = exponent;
  ScaleDown(points, exponent, session.scaled);
  Vec3 normal = NewellNormal(points);
  if (IsZero(normal)) normal = SpanningNormal(session.scaled);
  if (IsZero(normal)) return false;

  // The tessellator projects onto the plane of this normal and gives its triangles counter-clockwise
  // around it, whichever way the outline runs.
  glu_.tessNormal(tess_, normal[0], normal[1], normal[2]);
  glu_.tessBeginPolygon(tess_, &session);
  glu_.tessBeginContour(tess_);
  for (std::size_t i = 0; i < session.scaled.size(); ++i) {
    glu_.tessVertex(tess_, session.scaled[i].data(), Data(i));  // the coordinates are copied
  }
  glu_.tessEndContour(tess_);
  glu_.tessEndPolygon(tess_);

  if (session.failure) std::rethrow_exception(session.failure);
  if (session.error == GLU_OUT_OF_MEMORY) throw std::bad_alloc();
  if (session.error != 0) {
    throw std::runtime_error("the GLU tessellator failed with error " + std::to_string(session.error));
  }
  triangles.normal = normal;
  return !triangles.indices.empty();
}

}  // namespace kwc2hx
