/*
 * Turns a project plan into a single binary glTF file. The plan becomes a mesh, whose colours
 * become materials and whose parts become scene nodes, with one primitive for each colour a part
 * uses. Vertex and index bytes gather in three separate runs while accessors record offsets into
 * them; only at serialization are the runs joined into one buffer. A colour's number doubles as
 * its material's index, so materials must keep the order of the mesh's colours.
 */
#include "export/GlbWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "export/TinyGltf.h"

namespace kwc2hx {
namespace {

// One part's triangles of one colour as glTF holds them: each polygon's corners its own vertices, with
// its flat normal, so that a viewer shades it flat.
struct Group {
  // Index into the mesh's colours, used unchanged as the glTF material index.
  std::size_t color = 0;
  std::vector<float> positions;        // x, y, z per vertex
  std::vector<float> normals;          // per vertex: its polygon's
  std::vector<std::uint32_t> indices;  // three per triangle
};

std::vector<Group> GroupsOf(const PlanMesh::Part& part) {
  std::map<std::size_t, Group> groups;  // by colour number, so that they come in its order
  for (const PlanMesh::Polygon& polygon : part.polygons) {
    Group& group = groups[polygon.color];
    group.color = polygon.color;
    // The part's triangles number corners within their polygon, so they are shifted by the
    // vertices already in the group. After a three-cornered polygon, a quad has base 3, and its
    // triangles 0 1 2, 0 2 3 become 3 4 5, 3 5 6.
    const auto base = static_cast<std::uint32_t>(group.positions.size() / 3);
    for (std::size_t k = 0; k < polygon.cornerCount; ++k) {
      const Vec3& vertex = part.vertices[part.Corner(polygon, k)];
      for (int i = 0; i < 3; ++i) {
        group.positions.push_back(static_cast<float>(vertex[i]));
        group.normals.push_back(static_cast<float>(polygon.normal[i]));
      }
    }
    const std::size_t first = polygon.firstTriangle * 3;
    for (std::size_t i = first; i < first + polygon.triangleCount * 3; ++i) {
      group.indices.push_back(base + part.triangles[i]);
    }
  }
  std::vector<Group> ordered;
  for (auto& [color, group] : groups) ordered.push_back(std::move(group));
  return ordered;
}

// glTF takes base colour factors as linear light, while design colours are sRGB bytes. Channel 128
// is about 0.502 and comes out near 0.216; channel 10 is about 0.039 and takes the straight
// segment, near 0.003.
double SrgbToLinear(std::uint8_t channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The file's one buffer, filled view by view: positions, normals, indices.
class BufferBuilder {
 public:
  // The returned offset counts from the start of its own view, as a glTF accessor's does, so it
  // stays right when Finish places the views one after another.
  std::size_t AddVec3(const std::vector<float>& values, bool positions) {
    std::vector<unsigned char>& view = positions ? positions_ : normals_;
    const std::size_t offset = view.size();
    Append(view, values.data(), values.size() * sizeof(float));
    return offset;
  }
  std::size_t AddIndices(const std::vector<std::uint32_t>& values) {
    const std::size_t offset = indices_.size();
    Append(indices_, values.data(), values.size() * sizeof(std::uint32_t));
    return offset;
  }

  // Adds the buffer and its views to `model`; the accessors' views are then 0, 1 and 2.
  void Finish(tinygltf::Model& model) {
    // Without geometry no accessor refers to a view, and glTF does not allow a buffer of zero
    // length.
    if (positions_.empty()) return;
    tinygltf::Buffer buffer;
    // Both offsets are taken before positions_ is moved from, which also makes Finish a one-time
    // call. Four vertices and six indices give normals at 48, indices at 96 and 120 bytes in all;
    // with four-byte elements throughout, every view starts aligned.
    const std::size_t normalsAt = positions_.size();
    const std::size_t indicesAt = normalsAt + normals_.size();
    buffer.data = std::move(positions_);
    buffer.data.insert(buffer.data.end(), normals_.begin(), normals_.end());
    buffer.data.insert(buffer.data.end(), indices_.begin(), indices_.end());
    model.buffers.push_back(std::move(buffer));
    const auto view = [&](std::size_t offset, std::size_t length, int target, int stride) {
      tinygltf::BufferView bufferView;
      bufferView.buffer = 0;
      bufferView.byteOffset = offset;
      bufferView.byteLength = length;
      bufferView.byteStride = stride;
      bufferView.target = target;
      model.bufferViews.push_back(bufferView);
    };
    // The order must match the view numbers that AddPrimitive passes. Stride 12 is three floats;
    // the index view has none, since glTF permits a stride only for vertex attributes.
    view(0, normalsAt, TINYGLTF_TARGET_ARRAY_BUFFER, 12);
    view(normalsAt, indicesAt - normalsAt, TINYGLTF_TARGET_ARRAY_BUFFER, 12);
    view(indicesAt, model.buffers[0].data.size() - indicesAt, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER, 0);
  }

 private:
  static void Append(std::vector<unsigned char>& view, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    view.insert(view.end(), bytes, bytes + size);  // glTF is little-endian, as every target is
  }

  std::vector<unsigned char> positions_;
  std::vector<unsigned char> normals_;
  std::vector<unsigned char> indices_;
};

// Here count is in elements, vertices or indices, not bytes or floats. The result is the
// accessor's index, by which primitives refer to it.
int AddAccessor(tinygltf::Model& model, int view, std::size_t offset, std::size_t count, int type,
                int componentType) {
  tinygltf::Accessor accessor;
  accessor.bufferView = view;
  accessor.byteOffset = offset;
  accessor.count = count;
  accessor.type = type;
  accessor.componentType = componentType;
  model.accessors.push_back(std::move(accessor));
  return static_cast<int>(model.accessors.size() - 1);
}

// Collects the document in model_ and the geometry in buffer_. Serialize comes last and once,
// because it empties the buffer and joins it to the model.
class GltfBuilder {
 public:
  GltfBuilder() {
    model_.asset.version = "2.0";
    model_.asset.generator = "kwc2hx";
    model_.scenes.emplace_back();
    model_.defaultScene = 0;
  }

  void AddMaterials(const std::vector<DesignColor>& colors) {
    for (const DesignColor& color : colors) {
      tinygltf::Material material;
      material.name = color.Hex();
      material.pbrMetallicRoughness.baseColorFactor = {SrgbToLinear(color.red), SrgbToLinear(color.green),
                                                       SrgbToLinear(color.blue), 1.0};
      material.pbrMetallicRoughness.metallicFactor = 0.0;
      material.pbrMetallicRoughness.roughnessFactor = 0.8;
      material.doubleSided = true;  // the designs' polygons do not all wind the same way
      model_.materials.push_back(std::move(material));
    }
  }

  void AddPart(const PlanMesh::Part& part) {
    tinygltf::Node node;
    node.name = part.name;
    // Positions are written without the translation, so the node has to carry it; a zero one is
    // left out because it is glTF's default.
    if (part.translation != Vec3{}) node.translation.assign(part.translation.begin(), part.translation.end());
    // A part without polygons still gets its node, but no mesh, as a glTF mesh needs at least one
    // primitive.
    if (!part.polygons.empty()) {
      tinygltf::Mesh mesh;
      mesh.name = node.name;
      for (const Group& group : GroupsOf(part)) mesh.primitives.push_back(AddPrimitive(group));
      model_.meshes.push_back(std::move(mesh));
      node.mesh = static_cast<int>(model_.meshes.size() - 1);
    }
    // A node of no name, mesh or translation would be written as null, which glTF does not allow: it
    // says where it is instead.
    if (node.name.empty() && node.mesh == -1 && node.translation.empty()) node.translation.assign(3, 0.0);
    model_.nodes.push_back(std::move(node));
    // Every part is a root of the one scene, in the order of the calls.
    model_.scenes[0].nodes.push_back(static_cast<int>(model_.nodes.size() - 1));
  }

  std::string Serialize() {
    buffer_.Finish(model_);
    if (model_.nodes.empty()) {
      // A scene lists at least one node; an empty design is a file with none.
      model_.scenes.clear();
      // The default scene's index must go too, or it would point at a scene that no longer exists.
      model_.defaultScene = -1;
    }
    std::ostringstream stream;
    tinygltf::TinyGLTF writer;
    // The flags ask for no pretty-printing and for the binary container.
    if (!writer.WriteGltfSceneToStream(&model_, stream, false, true)) {
      throw std::runtime_error("the glTF file could not be put together");
    }
    return std::move(stream).str();
  }

 private:
  tinygltf::Primitive AddPrimitive(const Group& group) {
    const std::size_t vertexCount = group.positions.size() / 3;
    const int positions = AddAccessor(model_, 0, buffer_.AddVec3(group.positions, true), vertexCount,
                                      TINYGLTF_TYPE_VEC3, TINYGLTF_COMPONENT_TYPE_FLOAT);
    // Readers size their bounds from the positions' extent, which glTF requires.
    tinygltf::Accessor& accessor = model_.accessors[positions];
    // Starting from the infinities lets the first vertex set all six bounds. They are taken from
    // the stored floats, not the mesh's doubles, so they match the written data exactly.
    accessor.minValues.assign(3, std::numeric_limits<double>::infinity());
    accessor.maxValues.assign(3, -std::numeric_limits<double>::infinity());
    for (std::size_t i = 0; i < group.positions.size(); ++i) {
      accessor.minValues[i % 3] = std::min<double>(accessor.minValues[i % 3], group.positions[i]);
      accessor.maxValues[i % 3] = std::max<double>(accessor.maxValues[i % 3], group.positions[i]);
    }
    // Adding an accessor can reallocate the model's list, so the reference above must not be used
    // from here on.
    const int normals = AddAccessor(model_, 1, buffer_.AddVec3(group.normals, false), vertexCount,
                                    TINYGLTF_TYPE_VEC3, TINYGLTF_COMPONENT_TYPE_FLOAT);
    const int indices = AddAccessor(model_, 2, buffer_.AddIndices(group.indices), group.indices.size(),
                                    TINYGLTF_TYPE_SCALAR, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT);
    tinygltf::Primitive primitive;
    primitive.attributes["POSITION"] = positions;
    primitive.attributes["NORMAL"] = normals;
    primitive.indices = indices;
    primitive.material = static_cast<int>(group.color);
    primitive.mode = TINYGLTF_MODE_TRIANGLES;
    return primitive;
  }

  tinygltf::Model model_;
  BufferBuilder buffer_;
};

}  // namespace

// Parts are added in mesh order, and so are their nodes.
std::string GlbBytes(const PlanMesh& mesh) {
  GltfBuilder builder;
  builder.AddMaterials(mesh.colors);
  for (const PlanMesh::Part& part : mesh.parts) builder.AddPart(part);
  return builder.Serialize();
}

// Axes and scale are settled in the frame given to BuildPlanMesh; nothing after it scales or turns
// the geometry. The file stands alone, so the list of files beside it stays empty.
ExportedModel ExportGlb(const ProjectPlan& plan, double scale) {
  const PlanMesh mesh = BuildPlanMesh(plan, MeshFrame{&YUpAxes, scale});
  ExportedModel model;
  model.bytes = GlbBytes(mesh);
  model.counts = mesh.counts;
  return model;
}

}  // namespace kwc2hx
