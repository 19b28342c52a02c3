#include "export/GlbWriter.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "export/TinyGltf.h"
#include "support/DesignBuilder.h"
#include "support/SampleAircraft.h"
#include "writer/ProjectPlan.h"

namespace kwc2hx::test {
namespace {

constexpr std::uint32_t kRed = 0x000000FF;  // 0x00BBGGRR

// The sample's colour channels in linear light, as the sRGB standard's decoding gives them (worked out
// apart from the program, to 17 digits).
const std::map<std::uint32_t, double> kLinearOfSampleChannels = {
    {0, 0},
    {32, 0.014443843596092545},
    {56, 0.039546235276732837},
    {80, 0.080219820314468324},
    {96, 0.11697066775851084},
    {144, 0.2788942634768104},
    {160, 0.35153259950043936},
    {192, 0.52711512570581309},
    {230, 0.79129794033263023},
    {240, 0.87136711919879717},
};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

tinygltf::Model Load(const std::string& bytes) {
  tinygltf::Model model;
  tinygltf::TinyGLTF loader;
  std::string error, warning;
  const bool loaded = loader.LoadBinaryFromMemory(&model, &error, &warning,
                                                  reinterpret_cast<const unsigned char*>(bytes.data()),
                                                  static_cast<unsigned int>(bytes.size()));
  EXPECT_TRUE(loaded) << error;
  EXPECT_EQ(warning, "");
  return model;
}

// The vec3 values of an accessor.
std::vector<std::array<float, 3>> Vectors(const tinygltf::Model& model, int accessorIndex) {
  const tinygltf::Accessor& accessor = model.accessors.at(accessorIndex);
  const tinygltf::BufferView& view = model.bufferViews.at(accessor.bufferView);
  const unsigned char* data =
      model.buffers.at(view.buffer).data.data() + view.byteOffset + accessor.byteOffset;
  std::vector<std::array<float, 3>> values(accessor.count);
  std::memcpy(values.data(), data, accessor.count * 12);
  return values;
}

std::vector<std::array<float, 3>> Positions(const tinygltf::Model& model, const tinygltf::Node& node) {
  std::vector<std::array<float, 3>> all;
  for (const tinygltf::Primitive& primitive : model.meshes.at(node.mesh).primitives) {
    const auto some = Vectors(model, primitive.attributes.at("POSITION"));
    all.insert(all.end(), some.begin(), some.end());
  }
  return all;
}

TEST(GlbWriter, TheSampleReadsBackPartByPartWithItsColors) {
  const DesignDocument document = SampleAircraft();
  const ProjectPlan plan(document);
  const ExportedModel glb = ExportGlb(plan);
  const tinygltf::Model model = Load(glb.bytes);

  ASSERT_EQ(model.nodes.size(), document.parts.size());
  ASSERT_EQ(model.scenes.size(), 1u);
  EXPECT_EQ(model.scenes[0].nodes.size(), document.parts.size());
  EXPECT_EQ(glb.counts.parts, document.parts.size());
  EXPECT_EQ(glb.counts.polygonsSkipped, 0u);
  std::size_t polygons = 0;
  for (std::size_t i = 0; i < document.parts.size(); ++i) {
    const DesignPart& part = document.parts[i];
    const tinygltf::Node& node = model.nodes[i];
    SCOPED_TRACE(part.name);
    polygons += part.polygons.size();
    EXPECT_EQ(node.name, part.name);
    const DesignPoint& at = part.placement.position;
    const std::vector<double> expected = {-at.x, at.z, at.y};
    if (at.x == 0 && at.y == 0 && at.z == 0) {
      EXPECT_TRUE(node.translation.empty());
    } else {
      EXPECT_EQ(node.translation, expected);
    }
    // The part's colour, from sRGB to linear; every polygon of a sample part has its part's colour.
    ASSERT_EQ(model.meshes.at(node.mesh).primitives.size(), 1u);
    const tinygltf::Material& material = model.materials.at(model.meshes[node.mesh].primitives[0].material);
    EXPECT_TRUE(material.doubleSided);
    const auto linear = [](std::uint32_t channel) { return kLinearOfSampleChannels.at(channel); };
    const std::vector<double>& factor = material.pbrMetallicRoughness.baseColorFactor;
    ASSERT_EQ(factor.size(), 4u);
    EXPECT_NEAR(factor[0], linear(part.color & 0xFF), 1e-12);
    EXPECT_NEAR(factor[1], linear((part.color >> 8) & 0xFF), 1e-12);
    EXPECT_NEAR(factor[2], linear((part.color >> 16) & 0xFF), 1e-12);
    EXPECT_EQ(factor[3], 1.0);
  }
  EXPECT_EQ(glb.counts.polygons, polygons);
}

TEST(GlbWriter, TurnsTheDesignsAxesIntoGltfsAndPlacesVerticesRelativeToTheirPart) {
  // glTF (X, Y, Z) = design (-x, z, y): the nose (+y) faces +Z, up (+z) is +Y, the right wing (+x) is -X.
  DesignPart part = PartFromCoordinates("Fin", {{10, 20, 30}, {11, 20, 30}, {10, 22, 33}}, {{0, 1, 2}}, kRed);
  part.placement.position.Set(10, 20, 30);
  DesignPart shifted = PartFromCoordinates("Scaled", {{1, 2, 3}, {2, 2, 3}, {1, 4, 6}}, {{0, 1, 2}}, kRed);
  shifted.placement.position.Set(1, 2, 3);
  const DesignDocument document = MakeDocument({part});
  const tinygltf::Model model = Load(ExportGlb(ProjectPlan(document)).bytes);
  ASSERT_EQ(model.nodes.size(), 1u);
  EXPECT_EQ(model.nodes[0].translation, (std::vector<double>{-10, 30, 20}));
  const std::vector<std::array<float, 3>> expected = {{0, 0, 0}, {-1, 0, 0}, {0, 3, 2}};
  EXPECT_EQ(Positions(model, model.nodes[0]), expected);
  // The flat normal: the polygon turns counter-clockwise seen from -X +Y -Z... whichever, unit and normal
  // to both edges.
  const auto normals = Vectors(model, model.meshes[0].primitives[0].attributes.at("NORMAL"));
  for (const auto& n : normals) {
    EXPECT_NEAR(n[0] * n[0] + n[1] * n[1] + n[2] * n[2], 1, 1e-6);
    EXPECT_NEAR(n[0], 0, 1e-7);                 // perpendicular to the edge along X
    EXPECT_NEAR(n[1] * 3 + n[2] * 2, 0, 1e-6);  // and to the one along (0, 3, 2)
  }

  const DesignDocument scaled = MakeDocument({shifted});
  const tinygltf::Model metres = Load(ExportGlb(ProjectPlan(scaled), 0.5).bytes);
  EXPECT_EQ(metres.nodes[0].translation, (std::vector<double>{-0.5, 1.5, 1}));
  EXPECT_EQ(Positions(metres, metres.nodes[0]),
            (std::vector<std::array<float, 3>>{{0, 0, 0}, {-0.5, 0, 0}, {0, 1.5, 1}}));
}

TEST(GlbWriter, LeavesOutWhatHasNoPlaceAndCountsThePolygonsItSkips) {
  DesignPart part = PartFromCoordinates(
      "Wing \xe9t\xe9",  // Windows-1252 é
      {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {kNaN, 0, 0}, {0, 1, 0}, {0, kInf, 0}, {2, 2, 2}, {1e300, 0, 0}},
      {{0, 1, 2, 3, 4},  // a NaN vertex left out: still a square
       {0, 1, 99, 2},    // an index beyond the points, as the writer leaves it out
       {0, 3, 5, 1},     // two usable vertices
       {0, 1, 7},        // a coordinate beyond a 32-bit float
       {0, 6, 0, 6},     // out and back: no area
       {0, 1},           // two vertices
       {}},
      0x00FF8000);
  part.polygons[1].color = 0x000000FF;
  DesignPart lost = PartFromCoordinates("Lost", {{1, 2, 3}, {2, 2, 3}, {1, 3, 3}}, {{0, 1, 2}}, kRed);
  lost.placement.position.Set(kNaN, 0, 0);
  const DesignDocument document = MakeDocument({part, lost, PartFromCoordinates("Empty", {}, {}, kRed)});
  const ExportedModel glb = ExportGlb(ProjectPlan(document));
  EXPECT_EQ(glb.counts.parts, 3u);
  EXPECT_EQ(glb.counts.polygons, 3u);
  EXPECT_EQ(glb.counts.polygonsSkipped, 5u);
  EXPECT_EQ(glb.counts.partsUnplaced, 1u);
  EXPECT_EQ(glb.counts.colors, 2u);

  const tinygltf::Model model = Load(glb.bytes);
  ASSERT_EQ(model.nodes.size(), 3u);
  EXPECT_EQ(model.nodes[0].name, "Wing \u00e9t\u00e9");
  ASSERT_EQ(model.materials.size(), 2u);
  EXPECT_EQ(model.materials[0].name, "#0080ff");
  EXPECT_EQ(model.materials[1].name, "#ff0000");
  EXPECT_EQ(model.materials[1].pbrMetallicRoughness.baseColorFactor, (std::vector<double>{1, 0, 0, 1}));
  for (const auto& p : Positions(model, model.nodes[0])) {
    for (const float v : p) EXPECT_TRUE(std::isfinite(v));
  }
  // A part without a position sits at the origin with its vertices where the design has them.
  EXPECT_TRUE(model.nodes[1].translation.empty());
  EXPECT_EQ(Positions(model, model.nodes[1]),
            (std::vector<std::array<float, 3>>{{-1, 3, 2}, {-2, 3, 2}, {-1, 3, 3}}));
  // A part with nothing to show is a node without a mesh.
  EXPECT_EQ(model.nodes[2].name, "Empty");
  EXPECT_EQ(model.nodes[2].mesh, -1);
}

TEST(GlbWriter, HoldsTheProjectsPartsOnly) {
  std::vector<DesignPart> parts;
  for (int i = 0; i < kMaxProjectParts + 3; ++i) {
    std::string name = "P";  // appended, which GCC 12's overlap warning does not misread
    name += std::to_string(i);
    parts.push_back(PartFromCoordinates(name, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}, kRed));
  }
  const DesignDocument document = MakeDocument(parts);
  const ExportedModel glb = ExportGlb(ProjectPlan(document));
  EXPECT_EQ(glb.bytes.substr(0, 4), "glTF");
  EXPECT_EQ(Load(glb.bytes).nodes.size(), static_cast<std::size_t>(kMaxProjectParts));
}

// The JSON chunk of a .glb file.
nlohmann::json GltfJson(const std::string& bytes) {
  std::uint32_t length = 0;
  std::memcpy(&length, bytes.data() + 12, 4);
  return nlohmann::json::parse(bytes.substr(20, length));
}

TEST(GlbWriter, APartWithNothingToShowIsStillANode) {
  // Unnamed, at the origin and without a polygon that keeps an area, a part's node has no property of
  // its own, which must not make it null.
  const DesignDocument document = MakeDocument({
      PartFromCoordinates("", {}, {}, kRed),
      PartFromCoordinates("", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}, {{0, 1, 2}, {0, 5}}, kRed),
      PartFromCoordinates("Named", {}, {}, kRed),
  });
  const ExportedModel glb = ExportGlb(ProjectPlan(document));
  EXPECT_EQ(glb.counts.parts, 3u);
  EXPECT_EQ(glb.counts.polygonsSkipped, 2u);
  const nlohmann::json json = GltfJson(glb.bytes);
  ASSERT_EQ(json.at("nodes").size(), 3u);
  for (const nlohmann::json& node : json.at("nodes")) EXPECT_TRUE(node.is_object()) << node;
  EXPECT_EQ(json.at("scenes").at(0).at("nodes"), (nlohmann::json{0, 1, 2}));
  const tinygltf::Model model = Load(glb.bytes);
  ASSERT_EQ(model.nodes.size(), 3u);
  for (const tinygltf::Node& node : model.nodes) EXPECT_EQ(node.mesh, -1);
  EXPECT_EQ(model.nodes[2].name, "Named");
}

TEST(GlbWriter, AnEmptyDesignIsAFileWithoutScene) {
  const DesignDocument document;
  const tinygltf::Model model = Load(ExportGlb(ProjectPlan(document)).bytes);
  EXPECT_TRUE(model.scenes.empty());
  EXPECT_TRUE(model.nodes.empty());
  EXPECT_TRUE(model.buffers.empty());
}

}  // namespace
}  // namespace kwc2hx::test
