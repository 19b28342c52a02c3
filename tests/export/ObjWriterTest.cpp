#include "export/ObjWriter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/DesignBuilder.h"
#include "writer/ProjectPlan.h"

namespace kwc2hx::test {
namespace {

using ::testing::ElementsAre;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

TEST(ObjWriter, KeepsThePolygonsAsFacesInTheirOrderWithTheirMaterials) {
  // A quad and a concave pentagon sharing an edge, the second red; then a part with a polygon repeating a
  // vertex in a row, placed at x = 1. In metres, turned as the GLB is: (x, y, z) -> (-x, z, y).
  DesignPart wing = PartFromCoordinates(
      "Wing L\n", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0.5, 0}, {1.5, 0.5, 0}},
      {{0, 1, 2, 3}, {1, 4, 2, 5}}, 0x00FF0000);
  wing.polygons[1].color = 0x000000FF;
  DesignPart tail = PartFromCoordinates("", {{1, 0, 0}, {2, 0, 0}, {1, 0, 1}}, {{0, 1, 1, 2, 0}}, 0x00FF0000);
  tail.placement.position.Set(1, 0, 0);
  const DesignDocument document = MakeDocument({wing, tail});
  const ExportedModel model = ExportObj(ProjectPlan(document), 1.0, "plane.obj");

  EXPECT_THAT(Lines(model.bytes),
              ElementsAre("# Written by kwc2hx; metres, +Y up", "mtllib plane.mtl", "o Wing_L_", "v 0 0 0",
                          "v -1 0 0", "v -1 0 1", "v 0 0 1", "v -2 0 0.5", "v -1.5 0 0.5",
                          "usemtl color_0000ff", "f 1 2 3 4", "usemtl color_ff0000", "f 2 5 3 6", "o part_2",
                          "v -1 0 0", "v -2 0 0", "v -1 1 0", "usemtl color_0000ff", "f 7 8 9"));
  ASSERT_EQ(model.beside.size(), 1u);
  EXPECT_EQ(model.beside[0].name, "plane.mtl");
  EXPECT_THAT(Lines(model.beside[0].bytes),
              ElementsAre("# Written by kwc2hx", "newmtl color_0000ff", "Kd 0 0 1", "d 1", "illum 1",
                          "newmtl color_ff0000", "Kd 1 0 0", "d 1", "illum 1"));

  // On standard output there is no file beside it to name.
  const ExportedModel alone = ExportObj(ProjectPlan(document), 1.0, "");
  EXPECT_TRUE(alone.beside.empty());
  EXPECT_EQ(alone.bytes.find("mtllib"), std::string::npos);
  EXPECT_NE(alone.bytes.find("usemtl color_0000ff"), std::string::npos);
}

TEST(ObjWriter, NamesTheMaterialsAfterTheModel) {
  const struct {
    const char* model;
    const char* materials;
  } kCases[] = {{"plane.obj", "plane.mtl"},
                {"PLANE.OBJ", "PLANE.mtl"},
                {"v1.2.obj", "v1.2.mtl"},
                {"plane", "plane.mtl"},
                {".obj", ".obj.mtl"}};
  for (const auto& [model, materials] : kCases) EXPECT_EQ(MaterialsName(model), materials) << model;
}

}  // namespace
}  // namespace kwc2hx::test
