#include "export/TrianglesToTurn.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace kwc2hx {
namespace {

struct Side {
  std::uint64_t edge;  // its two vertices, the smaller first
  std::size_t side;    // 3 * triangle + the corner it starts at
  bool forward;        // the triangle runs along the edge from its smaller vertex to its larger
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
  // Each triangle's sides, sorted by their edge: the sides of one edge lie together, in the order the
  // triangles come. A side's neighbour is the other side of its edge when the edge has exactly two.
  std::vector<Side> sides;
  sides.reserve(3 * triangles.size());
  for (std::size_t i = 0; i < triangles.size(); ++i) {
    for (int c = 0; c < 3; ++c) {
      const std::uint32_t a = triangles[i][c];
      const std::uint32_t b = triangles[i][(c + 1) % 3];
      sides.push_back({EdgeKey(a, b), 3 * i + static_cast<std::size_t>(c), a < b});
    }
  }
  std::sort(sides.begin(), sides.end(), [](const Side& x, const Side& y) {
    return x.edge != y.edge ? x.edge < y.edge : x.side < y.side;
  });
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::vector<std::size_t> across(sides.size(), kNone);  // by side (3 * triangle + corner): the other's index
  for (std::size_t k = 0; k < sides.size();) {
    std::size_t end = k + 1;
    while (end < sides.size() && sides[end].edge == sides[k].edge) ++end;
    if (end - k == 2) {
      across[sides[k].side] = k + 1;
      across[sides[k + 1].side] = k;
    }
    k = end;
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
      for (std::size_t c = 0; c < 3; ++c) {
        const std::size_t otherAt = across[3 * i + c];
        if (otherAt == kNone) {
          closed = false;
          continue;
        }
        const Side& other = sides[otherAt];
        const std::size_t neighbour = other.side / 3;
        const bool forward = triangles[i][c] < triangles[i][(c + 1) % 3];
        // Neighbours agree when they run along their edge in opposite directions.
        const bool otherTurn = forward == other.forward ? !turn[i] : turn[i];
        if (!seen[neighbour]) {
          seen[neighbour] = true;
          turn[neighbour] = otherTurn;
          pending.push_back(neighbour);
        } else if (turn[neighbour] != otherTurn) {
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
