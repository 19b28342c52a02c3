#include "PrintDesigns.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "support/DesignBuilder.h"
#include "writer/ProjectPlan.h"

namespace kwc2hx::test {
namespace {

using Points = std::vector<std::array<double, 3>>;
using Polygons = std::vector<std::vector<std::uint32_t>>;

constexpr std::uint32_t kRed = 0x000000FF;  // 0x00BBGGRR
constexpr std::uint32_t kBlue = 0x00FF0000;

// A box of the given corner and size, its six faces wound counter-clockwise seen from outside.
DesignPart Box(const std::string& name, std::array<double, 3> at, std::array<double, 3> size) {
  Points points;
  for (int i = 0; i < 8; ++i) {
    points.push_back(
        {at[0] + (i & 1 ? size[0] : 0), at[1] + (i & 2 ? size[1] : 0), at[2] + (i & 4 ? size[2] : 0)});
  }
  DesignPart part = PartFromCoordinates(
      name, points, {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}},
      kRed);
  part.polygons[1].color = kBlue;  // the top, so that a part has two colours
  part.placement.position.Set(at[0], at[1], at[2]);
  return part;
}

// The same box with every face of four points of its own: the places coincide, the points do not.
DesignPart LooseBox(const std::string& name, double edge) {
  const DesignPart box = Box(name, {0, 0, 0}, {edge, edge, edge});
  Points points;
  Polygons polygons;
  for (const DesignPolygon& polygon : box.polygons) {
    std::vector<std::uint32_t>& face = polygons.emplace_back();
    for (const std::uint32_t index : polygon.vertexIndices) {
      const DesignPoint& p = box.points[index];
      face.push_back(static_cast<std::uint32_t>(points.size()));
      points.push_back({p.x, p.y, p.z});
    }
  }
  return PartFromCoordinates(name, points, polygons, kRed);
}

// An L-shaped prism 10 high: its two ends concave hexagons (area 400), its sides six quads.
DesignPart LPrism(const std::string& name) {
  const Points outline = {{0, 0, 0}, {30, 0, 0}, {30, 10, 0}, {10, 10, 0}, {10, 20, 0}, {0, 20, 0}};
  Points points = outline;
  for (const auto& p : outline) points.push_back({p[0], p[1], 10});
  Polygons polygons = {{5, 4, 3, 2, 1, 0}, {6, 7, 8, 9, 10, 11}};
  for (std::uint32_t i = 0; i < 6; ++i) {
    const std::uint32_t j = (i + 1) % 6;
    polygons.push_back({i, j, j + 6, i + 6});
  }
  return PartFromCoordinates(name, points, polygons, kRed);
}

}  // namespace

std::vector<PrintDesign> PrintDesigns() {
  std::vector<PrintDesign> designs;
  designs.push_back(
      {"box", MakeDocument({Box("Box", {100, 200, 0}, {10, 10, 10})}), 1, 12, 1000, true, {10, 10, 10}});
  designs.push_back({"open-quad",
                     MakeDocument({PartFromCoordinates(
                         "Quad", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, {{0, 1, 2, 3}}, kRed)}),
                     1,
                     2,
                     0,
                     false,
                     {10, 10, 0}});
  designs.push_back(
      {"concave", MakeDocument({LPrism("L beam")}), 1, 2 * 4 + 6 * 2, 4000, true, {30, 20, 10}});
  // A box as designs often come: one face drawn the other way round, turned back for a slicer.
  DesignPart turned = Box("Turned", {0, 0, 0}, {10, 20, 5});
  std::reverse(turned.polygons[3].vertexIndices.begin(), turned.polygons[3].vertexIndices.end());
  designs.push_back({"turned-face", MakeDocument({turned}), 1, 12, 1000, true, {10, 20, 5}});
  designs.push_back({"coinciding", MakeDocument({LooseBox("Loose", 20)}), 1, 12, 8000, true, {20, 20, 20}});
  // A part whose one polygon lies on a line has nothing to print; the box beside it is the file.
  designs.push_back(
      {"no-polygon",
       MakeDocument({PartFromCoordinates("Line", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}, {{0, 1, 2}}, kRed),
                     Box("Box", {0, 0, 0}, {5, 5, 5})}),
       1,
       12,
       125,
       true,
       {5, 5, 5}});
  std::vector<DesignPart> many;
  for (int i = 0; i < kMaxProjectParts + 2; ++i) {
    std::string name = "Rib ";  // appended, which GCC 12's overlap warning does not misread
    name += std::to_string(i + 1);
    many.push_back(Box(name, {20.0 * i, 0, 0}, {10, 10, 10}));
  }
  // The project's 30 parts only: 30 boxes from x = 0 to 590.
  designs.push_back({"many-parts",
                     MakeDocument(many),
                     kMaxProjectParts,
                     12 * kMaxProjectParts,
                     1000.0 * kMaxProjectParts,
                     true,
                     {20.0 * kMaxProjectParts - 10, 10, 10}});
  return designs;
}

}  // namespace kwc2hx::test
