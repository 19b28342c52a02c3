/*
 * Turns a plan into a binary STL file held in a string: ExportStl builds the mesh in the
 * millimetre frame, and StlBytes writes the header, the triangle count and one fixed-size record
 * per triangle. TrianglesToTurn decides which triangles are written with their winding reversed.
 * The normal is computed from the corners in the order they are written, so it follows that
 * decision.
 */
#include "export/StlWriter.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <vector>

#include "export/MillimetreFrame.h"
#include "export/TrianglesToTurn.h"

namespace kwc2hx {
namespace {

// Not "solid": readers take a file that begins so for the text form.
constexpr char kHeader[80] = "Binary STL written by kwc2hx; millimetres, +Z up";

void PutFloat(std::string& out, double value) {
  const float single = static_cast<float>(value);
  char bytes[4];
  std::memcpy(bytes, &single, 4);  // little-endian, as every target is
  out.append(bytes, 4);
}

void PutVec3(std::string& out, const Vec3& v) {
  for (const double value : v) PutFloat(out, value);
}

Vec3 Plus(const Vec3& a, const Vec3& b) {
  return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}

// The unit normal the triangle's corners turn counter-clockwise around; zero for none.
Vec3 UnitNormal(const Vec3& a, const Vec3& b, const Vec3& c) {
  const Vec3 n = Cross(Minus(b, a), Minus(c, a));
  const double length = std::sqrt(Dot(n, n));
  // The negated test also catches a NaN length, which compares false with everything.
  if (!(length > 0) || !std::isfinite(length)) return {};
  return {n[0] / length, n[1] / length, n[2] / length};
}

}  // namespace

std::string StlBytes(const PlanMesh& mesh) {
  std::size_t count = 0;
  for (const PlanMesh::Part& part : mesh.parts) count += part.triangles.size() / 3;
  if (count > std::numeric_limits<std::uint32_t>::max())
    throw std::length_error("the model has more triangles than an STL file holds");
  // Giving the size keeps the zeros that pad the text to 80 bytes; the count must start right
  // after them.
  std::string out(kHeader, sizeof kHeader);
  // 80 bytes of header, 4 of count, then 50 per triangle (twelve floats and two attribute bytes):
  // two triangles take 184.
  out.reserve(84 + count * 50);
  const auto count32 = static_cast<std::uint32_t>(count);
  char countBytes[4];
  std::memcpy(countBytes, &count32, 4);
  out.append(countBytes, 4);
  for (const PlanMesh::Part& part : mesh.parts) {
    const std::vector<bool> turn = TrianglesToTurn(part);
    std::size_t index = 0;
    for (const PlanMesh::Polygon& polygon : part.polygons) {
      for (std::size_t t = 0; t < polygon.triangleCount; ++t) {
        // `index` runs on across the part's polygons, the order in which TrianglesToTurn gives its
        // answers.
        const bool turned = turn[index++];
        Vec3 corners[3];
        for (int c = 0; c < 3; ++c) {
          // Turning swaps the last two corners: 0, 1, 2 become 0, 2, 1.
          const int corner = turned && c > 0 ? 3 - c : c;
          corners[c] = Plus(part.translation, part.vertices[part.TriangleVertex(polygon, t, corner)]);
        }
        PutVec3(out, UnitNormal(corners[0], corners[1], corners[2]));
        for (const Vec3& corner : corners) PutVec3(out, corner);
        out.append(2, '\0');  // attribute byte count
      }
    }
  }
  return out;
}

ExportedModel ExportStl(const ProjectPlan& plan, double scale, const std::string&) {
  const PlanMesh mesh = BuildPlanMesh(plan, MillimetreFrame(scale));
  ExportedModel model{StlBytes(mesh), {}, mesh.counts, ShellFaults(mesh)};
  return model;
}

}  // namespace kwc2hx
