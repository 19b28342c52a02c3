#include "export/ShellFault.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "export/RunInParallel.h"

namespace kwc2hx {

std::vector<ShellFault> ShellFaults(const PlanMesh& mesh) {
  // Each part is looked at on its own, all at once; the faults come in the parts' order.
  std::vector<std::optional<ShellFault>> found(mesh.parts.size());
  RunInParallel(mesh.parts.size(), [&](std::size_t i) {
    const PlanMesh::Part& part = mesh.parts[i];
    std::vector<std::uint64_t> edges;  // each triangle's, by its two vertices, the smaller first
    for (const PlanMesh::Polygon& polygon : part.polygons) {
      for (std::size_t t = 0; t < polygon.triangleCount; ++t) {
        for (int c = 0; c < 3; ++c) {
          const std::uint32_t a = part.TriangleVertex(polygon, t, c);
          const std::uint32_t b = part.TriangleVertex(polygon, t, (c + 1) % 3);
          edges.push_back((std::uint64_t{std::min(a, b)} << 32) | std::max(a, b));
        }
      }
    }
    // Sorted, the sides of one edge lie together: a run of one is an open edge, of more than two a
    // crowded one.
    std::sort(edges.begin(), edges.end());
    ShellFault fault{part.name, i, 0, 0};
    for (std::size_t k = 0; k < edges.size();) {
      std::size_t end = k + 1;
      while (end < edges.size() && edges[end] == edges[k]) ++end;
      if (end - k == 1) ++fault.openEdges;
      if (end - k > 2) ++fault.sharedEdges;
      k = end;
    }
    if (fault.openEdges > 0 || fault.sharedEdges > 0) found[i] = std::move(fault);
  });
  std::vector<ShellFault> faults;
  for (std::optional<ShellFault>& fault : found) {
    if (fault) faults.push_back(std::move(*fault));
  }
  return faults;
}

}  // namespace kwc2hx
