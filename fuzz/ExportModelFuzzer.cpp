// Exports any design (DesignInput) in every model format at one of a few scales, so that hostile
// coordinates (NaN, infinities, huge and subnormal values, polygons of no area or crossing themselves)
// go through the mesh, the triangulator and each writer. Besides the sanitizers' findings, the checks
// here abort on a .glb that breaks glTF's rules as the validator reads them (its chunks, a JSON that
// does not parse, a node that is not an object, a position, normal or bound that is not finite, an
// index beyond its vertices), on counts that do not add up to the plan's polygons, on an STL whose
// length, facet count or numbers are wrong, on a 3MF package whose model does not inflate to its
// checksum or names a vertex it lacks or one twice in a triangle, and on an OBJ face beyond its
// vertices or a material its MTL lacks.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>

#include "DesignInput.h"
#include "export/GlbWriter.h"
#include "export/ObjWriter.h"
#include "export/StlWriter.h"
#include "export/ThreeMfWriter.h"
#include "export/ZipPackage.h"
#include "writer/ProjectPlan.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_NO_STDIO
#include <stb/stb_image.h>

namespace kwc2hx::fuzz {
namespace {

// Cuts the detail to 300 characters, since callers pass whole JSON nodes or OBJ lines. Being
// noreturn, it also lets ModelOf end in a call to it without returning a value.
[[noreturn]] void Fail(const char* message, const std::string& detail = {}) {
  std::fprintf(stderr, "export breach: %s %s\n", message, detail.substr(0, 300).c_str());
  std::abort();
}

// Reads four bytes in the host's order, so the little-endian fields of these formats need a
// little-endian host. The copy allows any alignment, and the bound turns a truncated file into a
// breach, not a read past the end.
std::uint32_t Word(const std::string& bytes, std::size_t at) {
  if (at + 4 > bytes.size()) Fail("the file ends inside a header");
  std::uint32_t value = 0;
  std::memcpy(&value, bytes.data() + at, 4);
  return value;
}

// Goes from the file header to the JSON chunk, the binary chunk and then the accessors that point
// into it. A missing key or a value of the wrong type makes the JSON library throw; nothing here
// catches that, so it ends the run as well.
void CheckGlb(const std::string& bytes, const MeshCounts& counts) {
  if (Word(bytes, 0) != 0x46546C67 || Word(bytes, 4) != 2 || Word(bytes, 8) != bytes.size())
    Fail("not a glTF 2.0 binary of its own length");
  const std::uint32_t jsonLength = Word(bytes, 12);
  // 20 is the 12-byte file header plus the chunk's own 8. The sum is made in size_t because in 32
  // bits a length of 0xFFFFFFFF would wrap to 19 and pass.
  if (Word(bytes, 16) != 0x4E4F534A || 20 + std::size_t{jsonLength} > bytes.size() || jsonLength % 4 != 0)
    Fail("no JSON chunk first");
  // The last argument turns exceptions off, so bad JSON comes back as a discarded value and gets
  // its own message.
  const nlohmann::json json = nlohmann::json::parse(bytes.substr(20, jsonLength), nullptr, false);
  if (json.is_discarded()) Fail("a JSON chunk that does not parse");

  std::string binary;
  const std::size_t binaryAt = 20 + std::size_t{jsonLength};
  // A file may end after its JSON; `binary` then stays empty, and an accessor with any elements
  // fails the range check below.
  if (binaryAt < bytes.size()) {
    const std::uint32_t binaryLength = Word(bytes, binaryAt);
    // Equality, not a mere upper bound, so that neither a third chunk nor stray bytes may follow.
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
  // Looked up only when there are nodes, so a design without parts may leave out its scenes.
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
      // Positions, normals and indices share one range check; pointers avoid copying the JSON.
      for (const nlohmann::json* accessor :
           {&positions, &accessors.at(primitive.at("attributes").at("NORMAL").get<int>()), &indices}) {
        const nlohmann::json& view = views.at(accessor->at("bufferView").get<int>());
        // Both offsets count as 0 when absent, as in glTF; their sum is the first element's place
        // in `binary`.
        const std::size_t at =
            view.value("byteOffset", std::size_t{0}) + accessor->value("byteOffset", std::size_t{0});
        const std::size_t count = accessor->at("count");
        const bool vectors = accessor->at("type") == "VEC3";
        // Three 4-byte floats, or one 4-byte index, packed without a stride: 4 positions take 48
        // bytes, 6 indices 24.
        const std::size_t width = vectors ? 12 : 4;
        // The end must lie within the view and also within the real bytes, because a view's stated
        // length may itself be wrong and the float copies below have no bound of their own.
        if (at + count * width >
                view.value("byteOffset", std::size_t{0}) + view.at("byteLength").get<std::size_t>() ||
            at + count * width > binary.size())
          Fail("an accessor beyond its view");
        // Counts 4-byte components, not elements: 4 positions give 48 / 4 = 12 floats.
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

void CheckStl(const std::string& bytes, const MeshCounts& counts) {
  // The binary form has an 80-byte header and a 4-byte count. Many readers take a file that starts
  // with "solid" for text.
  if (bytes.size() < 84 || bytes.compare(0, 5, "solid") == 0) Fail("an STL header of the text form");
  // Two triangles make 84 + 100 = 184 bytes. This exact length is what keeps the unchecked copies
  // in the loop within the file.
  if (Word(bytes, 80) != counts.triangles || bytes.size() != 84 + 50 * std::size_t{counts.triangles})
    Fail("an STL of another length than its triangles");
  // Each facet is 12 floats (a normal and three corners, 48 bytes) and a 2-byte attribute, which
  // is not looked at.
  for (std::size_t facet = 84; facet < bytes.size(); facet += 50) {
    for (std::size_t i = 0; i < 12; ++i) {
      float value = 0;
      std::memcpy(&value, bytes.data() + facet + 4 * i, 4);
      if (!std::isfinite(value)) Fail("an STL number that is not finite");
    }
  }
}

// Fetches four bytes to keep the low two, so two more bytes must follow the field.
std::uint16_t Half(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(Word(bytes, at) & 0xFFFF);
}

// The model of a 3MF package, inflated by stb's reader and checked against the entry's checksum.
std::string ModelOf(const std::string& package) {
  // Steps from one local header to the next by the sizes they state, without using the central
  // directory; the first other signature ends the walk.
  std::size_t at = 0;
  while (at + 30 <= package.size() && Word(package, at) == 0x04034b50) {
    const std::uint32_t crc = Word(package, at + 14);
    const std::uint32_t compressed = Word(package, at + 18);
    const std::uint32_t size = Word(package, at + 22);
    const std::size_t nameAt = at + 30;
    const std::string name = package.substr(nameAt, Half(package, at + 26));
    // The data follows the 30-byte header, the name and the extra field: the model's 16-character
    // name with no extra field puts it at `at` + 46.
    const std::size_t dataAt = nameAt + name.size() + Half(package, at + 28);
    if (dataAt + compressed > package.size()) Fail("a zip entry beyond the package");
    if (name == "3D/3dmodel.model") {
      // stb's reader looks a few bytes past a block's end, which zip's raw stream does not have: padding.
      const std::string stream = package.substr(dataAt, compressed) + std::string(8, '\0');
      int length = 0;
      char* inflated =
          stbi_zlib_decode_noheader_malloc(stream.data(), static_cast<int>(stream.size()), &length);
      if (inflated == nullptr) Fail("a model that does not inflate:", stbi_failure_reason());
      std::string model(inflated, static_cast<std::size_t>(length));
      std::free(inflated);
      if (model.size() != size || Crc32(model) != crc) Fail("a model of another size or checksum");
      return model;
    }
    at = dataAt + compressed;
  }
  Fail("a package without its model");
}

// The space before the name keeps a longer attribute name with the same ending from matching, and
// `to` rejects a match in a later element.
std::uint64_t Attribute(const std::string& xml, std::size_t from, std::size_t to, const char* name) {
  const std::string key = std::string(" ") + name + "=\"";
  const std::size_t at = xml.find(key, from);
  if (at == std::string::npos || at > to) Fail("a triangle without its vertex", name);
  return std::strtoull(xml.c_str() + at + key.size(), nullptr, 10);
}

void Check3mf(const std::string& bytes, const MeshCounts& counts) {
  const std::string xml = ModelOf(bytes);
  std::size_t triangles = 0;
  std::size_t vertices = 0;
  for (std::size_t at = 0; (at = xml.find('<', at)) != std::string::npos; ++at) {
    // Indices start again at 0 in each object, so the count does too: after 4 vertices, index 3
    // passes and 4 fails. The space in each searched tag keeps out `<vertices>` and `<triangles>`.
    if (xml.compare(at, 8, "<object ") == 0) vertices = 0;
    if (xml.compare(at, 8, "<vertex ") == 0) {
      const std::size_t end = xml.find("/>", at);
      for (const char* axis : {" x=\"", " y=\"", " z=\""}) {
        // A missing axis gives npos, which is beyond `end` too. The number starts 4 characters on,
        // and the negated comparison below also refuses NaN.
        const std::size_t value = xml.find(axis, at);
        if (value > end) Fail("a vertex without its coordinate");
        // 3MF readers refuse a coordinate beyond a billion millimetres.
        if (!(std::fabs(std::strtod(xml.c_str() + value + 4, nullptr)) <= 1e9))
          Fail("a coordinate out of reach");
      }
      ++vertices;
    }
    if (xml.compare(at, 10, "<triangle ") == 0) {
      const std::size_t end = xml.find("/>", at);
      const std::uint64_t v[3] = {Attribute(xml, at, end, "v1"), Attribute(xml, at, end, "v2"),
                                  Attribute(xml, at, end, "v3")};
      for (const std::uint64_t index : v)
        if (index >= vertices) Fail("a triangle of a vertex its object lacks");
      if (v[0] == v[1] || v[1] == v[2] || v[0] == v[2]) Fail("a triangle naming a vertex twice");
      ++triangles;
    }
  }
  if (triangles != counts.triangles) Fail("a package of other triangles than counted");
}

void CheckObj(const std::string& obj, const std::string& mtl) {
  std::size_t vertices = 0;
  std::istringstream lines(obj);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("v ", 0) == 0) ++vertices;
    // Only vertices on earlier lines count, so a face must come after those it names.
    if (line.rfind("f ", 0) == 0) {
      std::istringstream indices(line.substr(2));
      std::size_t corners = 0;
      // OBJ counts from 1. Reading stops at the first thing that is not a number, so a corner
      // written as 1//1 would leave too few corners and fail.
      for (std::size_t index = 0; indices >> index; ++corners)
        if (index < 1 || index > vertices) Fail("an OBJ face beyond its vertices", line);
      if (corners < 3) Fail("an OBJ face of fewer than three corners", line);
    }
    // The line feed makes the whole name match: "Red" is not found in "newmtl Red2".
    if (line.rfind("usemtl ", 0) == 0 && mtl.find("newmtl " + line.substr(7) + "\n") == std::string::npos)
      Fail("an OBJ material its MTL lacks", line);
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
  // Of 10 planned polygons with 3 skipped, exactly 7 must be written.
  if (model.counts.polygons + model.counts.polygonsSkipped != plan.PolygonCount())
    fuzz::Fail("polygons neither written nor counted as left out");
  if (model.counts.parts != plan.Parts().size()) fuzz::Fail("parts neither written nor left out");
  fuzz::CheckGlb(model.bytes, model.counts);
  const ExportedModel stl = ExportStl(plan, input.Scale(), "");
  fuzz::CheckStl(stl.bytes, stl.counts);
  const ExportedModel threeMf = Export3mf(plan, input.Scale(), "");
  fuzz::Check3mf(threeMf.bytes, threeMf.counts);
  const ExportedModel obj = ExportObj(plan, input.Scale(), "model.obj");
  // Must come before the materials are taken from `beside[0]`.
  if (obj.beside.size() != 1) fuzz::Fail("an OBJ without its materials");
  fuzz::CheckObj(obj.bytes, obj.beside[0].bytes);
  return 0;
}
