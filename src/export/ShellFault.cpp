#include "export/ShellFault.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace kwc2hx {

std::vector<ShellFault> ShellFaults(const PlanMesh& mesh) {
  std::vector<ShellFault> faults;
  std::unordered_map<std::uint64_t, std::uint32_t> edges;  // by its two vertices, the smaller first
  for (std::size_t i = 0; i < mesh.parts.size(); ++i) {
    const PlanMesh::Part& part = mesh.parts[i];
    edges.clear();
    for (const PlanMesh::Polygon& polygon : part.polygons) {
      for (std::size_t t = 0; t < polygon.triangleCount; ++t) {
        for (int c = 0; c < 3; ++c) {
          const std::uint32_t a = part.TriangleVertex(polygon, t, c);
          const std::uint32_t b = part.TriangleVertex(polygon, t, (c + 1) % 3);
          const std::uint64_t key = (std::uint64_t{std::min(a, b)} << 32) | std::max(a, b);
          ++edges[key];
        }
      }
    }
    ShellFault fault{part.name, i, 0, 0};
    for (const auto& [key, count] : edges) {
      if (count == 1) ++fault.openEdges;
      if (count > 2) ++fault.sharedEdges;
    }
    if (fault.openEdges > 0 || fault.sharedEdges > 0) faults.push_back(std::move(fault));
  }
  return faults;
}

}  // namespace kwc2hx
