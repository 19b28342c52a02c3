#include "export/TrianglesToTurn.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>

namespace kwc2hx {
namespace {

struct Side {
  std::size_t triangle;
  bool forward;  // the triangle runs along the edge from its smaller vertex to its larger
};

std::uint64_t EdgeKey(std::uint32_t a, std::uint32_t b) {
  return (std::uint64_t{std::min(a, b)} << 32) | std::max(a, b);
}

double SignedVolume(const PlanMesh::Part& part, const std::array<std::uint32_t, 3>& t, bool turned) {
  const Vec3& a = part.vertices[t[0]];
  const Vec3& b = part.vertices[turned ? t[2] : t[1]];
  const Vec3& c = part.vertices[turned ? t[1] : t[2]];
  return Dot(a, Cross(b, c)) / 6;
}

}  // namespace

std::vector<bool> TrianglesToTurn(const PlanMesh::Part& part) {
  std::vector<std::array<std::uint32_t, 3>> triangles;
  for (const PlanMesh::Polygon& polygon : part.polygons) {
    for (std::size_t t = 0; t < polygon.triangleCount; ++t) {
      triangles.push_back({part.TriangleVertex(polygon, t, 0), part.TriangleVertex(polygon, t, 1),
                           part.TriangleVertex(polygon, t, 2)});
    }
  }
  std::unordered_map<std::uint64_t, std::vector<Side>> edges;
  for (std::size_t i = 0; i < triangles.size(); ++i) {
    for (int c = 0; c < 3; ++c) {
      const std::uint32_t a = triangles[i][c];
      const std::uint32_t b = triangles[i][(c + 1) % 3];
      edges[EdgeKey(a, b)].push_back({i, a < b});
    }
  }

  std::vector<bool> turn(triangles.size(), false);
  std::vector<bool> seen(triangles.size(), false);
  std::vector<std::size_t> shell;
  std::vector<std::size_t> pending;
  for (std::size_t first = 0; first < triangles.size(); ++first) {
    if (seen[first]) continue;
    // One shell: the triangles reached through edges of two.
    shell.clear();
    pending.assign(1, first);
    seen[first] = true;
    bool closed = true;
    bool agrees = true;
    while (!pending.empty()) {
      const std::size_t i = pending.back();
      pending.pop_back();
      shell.push_back(i);
      for (int c = 0; c < 3; ++c) {
        const std::uint32_t a = triangles[i][c];
        const std::uint32_t b = triangles[i][(c + 1) % 3];
        const std::vector<Side>& sides = edges[EdgeKey(a, b)];
        if (sides.size() != 2) {
          closed = false;
          continue;
        }
        const Side& mine = sides[0].triangle == i ? sides[0] : sides[1];
        const Side& other = sides[0].triangle == i ? sides[1] : sides[0];
        // Neighbours agree when they run along their edge in opposite directions.
        const bool otherTurn = mine.forward == other.forward ? !turn[i] : turn[i];
        if (!seen[other.triangle]) {
          seen[other.triangle] = true;
          turn[other.triangle] = otherTurn;
          pending.push_back(other.triangle);
        } else if (turn[other.triangle] != otherTurn) {
          agrees = false;
        }
      }
    }
    if (!agrees) {
      for (const std::size_t i : shell) turn[i] = false;
      continue;
    }
    if (!closed) {
      // An open shell faces the way most of its triangles were drawn.
      std::size_t turned = 0;
      for (const std::size_t i : shell) turned += turn[i] ? 1 : 0;
      if (2 * turned > shell.size()) {
        for (const std::size_t i : shell) turn[i] = !turn[i];
      }
      continue;
    }
    double volume = 0;
    for (const std::size_t i : shell) volume += SignedVolume(part, triangles[i], turn[i]);
    if (volume < 0) {
      for (const std::size_t i : shell) turn[i] = !turn[i];
    }
  }
  return turn;
}

}  // namespace kwc2hx
