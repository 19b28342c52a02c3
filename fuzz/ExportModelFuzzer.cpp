// Exports any design (DesignInput) as a .glb model at one of a few scales, so that hostile coordinates
// (NaN, infinities, huge and subnormal values, polygons of no area or crossing themselves) go through
// the mesh and the triangulator. Besides the sanitizers' findings, the checks here abort on a file that
// breaks glTF's rules as the validator reads them: its chunks, a JSON that does not parse, a node that
// is not an object, a position, normal or bound that is not finite, an index beyond its vertices, and
// on counts that do not add up to the plan's polygons.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "DesignInput.h"
#include "export/GlbWriter.h"
#include "writer/ProjectPlan.h"

namespace kwc2hx::fuzz {
namespace {

[[noreturn]] void Fail(const char* message, const std::string& detail = {}) {
  std::fprintf(stderr, "export breach: %s %s\n", message, detail.substr(0, 300).c_str());
  std::abort();
}

std::uint32_t Word(const std::string& bytes, std::size_t at) {
  if (at + 4 > bytes.size()) Fail("the file ends inside a header");
  std::uint32_t value = 0;
  std::memcpy(&value, bytes.data() + at, 4);
  return value;
}

void CheckGlb(const std::string& bytes, const MeshCounts& counts) {
  if (Word(bytes, 0) != 0x46546C67 || Word(bytes, 4) != 2 || Word(bytes, 8) != bytes.size())
    Fail("not a glTF 2.0 binary of its own length");
  const std::uint32_t jsonLength = Word(bytes, 12);
  if (Word(bytes, 16) != 0x4E4F534A || 20 + std::size_t{jsonLength} > bytes.size() || jsonLength % 4 != 0)
    Fail("no JSON chunk first");
  const nlohmann::json json = nlohmann::json::parse(bytes.substr(20, jsonLength), nullptr, false);
  if (json.is_discarded()) Fail("a JSON chunk that does not parse");

  std::string binary;
  const std::size_t binaryAt = 20 + std::size_t{jsonLength};
  if (binaryAt < bytes.size()) {
    const std::uint32_t binaryLength = Word(bytes, binaryAt);
    if (Word(bytes, binaryAt + 4) != 0x004E4942 || binaryAt + 8 + binaryLength != bytes.size())
      Fail("a second chunk that is not the whole binary one");
    binary = bytes.substr(binaryAt + 8, binaryLength);
  }

  const nlohmann::json nodes = json.value("nodes", nlohmann::json::array());
  if (nodes.size() != counts.parts) Fail("not a node per part");
  for (const nlohmann::json& node : nodes) {
    if (!node.is_object()) Fail("a node that is not an object", node.dump());
    for (const double value : node.value("translation", std::vector<double>{}))
      if (!std::isfinite(value)) Fail("a translation that is not finite");
  }
  if (!nodes.empty() && json.at("scenes").at(0).at("nodes").size() != nodes.size())
    Fail("a scene without every node");

  const nlohmann::json accessors = json.value("accessors", nlohmann::json::array());
  const nlohmann::json views = json.value("bufferViews", nlohmann::json::array());
  for (const nlohmann::json& mesh : json.value("meshes", nlohmann::json::array())) {
    for (const nlohmann::json& primitive : mesh.at("primitives")) {
      const nlohmann::json& positions = accessors.at(primitive.at("attributes").at("POSITION").get<int>());
      const nlohmann::json& indices = accessors.at(primitive.at("indices").get<int>());
      const std::size_t vertexCount = positions.at("count");
      if (vertexCount == 0 || indices.at("count").get<std::size_t>() % 3 != 0) Fail("an empty primitive");
      for (const char* bound : {"min", "max"})
        for (const double value : positions.at(bound).get<std::vector<double>>())
          if (!std::isfinite(value)) Fail("a bound that is not finite");
      for (const nlohmann::json* accessor :
           {&positions, &accessors.at(primitive.at("attributes").at("NORMAL").get<int>()), &indices}) {
        const nlohmann::json& view = views.at(accessor->at("bufferView").get<int>());
        const std::size_t at =
            view.value("byteOffset", std::size_t{0}) + accessor->value("byteOffset", std::size_t{0});
        const std::size_t count = accessor->at("count");
        const bool vectors = accessor->at("type") == "VEC3";
        const std::size_t width = vectors ? 12 : 4;
        if (at + count * width >
                view.value("byteOffset", std::size_t{0}) + view.at("byteLength").get<std::size_t>() ||
            at + count * width > binary.size())
          Fail("an accessor beyond its view");
        for (std::size_t i = 0; i < count * width / 4; ++i) {
          if (vectors) {
            float value = 0;
            std::memcpy(&value, binary.data() + at + 4 * i, 4);
            if (!std::isfinite(value)) Fail("a position or normal that is not finite");
          } else if (Word(binary, at + 4 * i) >= vertexCount) {
            Fail("an index beyond the primitive's vertices");
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace kwc2hx::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kwc2hx;
  const fuzz::DesignInput input =
      fuzz::DesignInput::Decode(std::string_view(reinterpret_cast<const char*>(data), size));
  const ProjectPlan plan(input.document);
  const ExportedModel model = ExportGlb(plan, input.Scale());
  if (model.counts.polygons + model.counts.polygonsSkipped != plan.PolygonCount())
    fuzz::Fail("polygons neither written nor counted as left out");
  if (model.counts.parts != plan.Parts().size()) fuzz::Fail("parts neither written nor left out");
  fuzz::CheckGlb(model.bytes, model.counts);
  return 0;
}
