/*
 * Turns a project plan into a binary glTF file held in memory, and optionally writes it through a
 * sink. Each part becomes a node; its polygons are moved into glTF's frame, made relative to the
 * part, triangulated and grouped by colour. The vertex and index bytes gather in three separate
 * views while accessors refer to them by fixed view numbers, so the views are joined into one
 * buffer only when the file is serialised, after the last part. Counts of what was kept or left
 * out go into the result along the way.
 */
#include "preview/GlbExport.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "exchange/Windows1252.h"
#include "preview/PolygonTriangulator.h"
#include "preview/TinyGltf.h"

namespace kwc2hx {
namespace {

// The design's right-handed frame (z up, nose +y, right wing +x) turned into glTF's (+Y up, front +Z).
Vec3 GltfFrame(const DesignPoint& point) {
  // Swapping y and z alone would mirror the design; negating x as well makes it a rotation. The
  // nose direction (0, 1, 0) lands on (0, 0, 1).
  return {-point.x, point.z, point.y};
}

bool FitsFloat(const Vec3& point) {
  for (const double value : point) {
    // Negated rather than written with >, because a NaN compares false either way and must be
    // refused.
    if (!(std::fabs(value) <= std::numeric_limits<float>::max())) return false;
  }
  return true;
}

// Material factors in glTF are linear, while the colour bytes are sRGB. A channel of 255 gives 1,
// and 128 gives about 0.216, not 0.5.
double SrgbToLinear(std::uint32_t channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Red is the lowest byte, so 0x0000FF becomes "#ff0000".
std::string ColourName(std::uint32_t color) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text = "#";
  for (const std::uint32_t channel : {color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF}) {
    text += kHex[channel >> 4];
    text += kHex[channel & 0xF];
  }
  return text;
}

// The triangles of one part in one material, before they go into the buffer.
struct Primitive {
  // Three floats a vertex, kept in step with normals; indices count vertices from the start of
  // this primitive.
  std::vector<float> positions;
  std::vector<float> normals;
  std::vector<std::uint32_t> indices;
};

// The file's one buffer, filled view by view: positions, normals, indices.
class BufferBuilder {
 public:
  // The offset returned is relative to its own view, not to the final buffer, which is what an
  // accessor's byteOffset means. Every element is four bytes wide, so offsets stay aligned without
  // padding.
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
    // A glTF buffer may not be empty, so a model without triangles gets neither buffer nor views.
    if (positions_.empty()) return;
    tinygltf::Buffer buffer;
    // Both offsets are taken before positions_ is moved from. The move also means this can run
    // only once.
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
    // The order of these three calls fixes the view numbers that AddPrimitive has already used.
    // Twelve bytes is one vector of three floats; the index view gets no stride, since glTF allows
    // one only for vertex data.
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

// Takes any number of AddPart calls, then one Serialise. The result passed in must outlive the
// builder, which updates its counts through the reference.
class ModelBuilder {
 public:
  ModelBuilder(double scale, GlbExport& result) : scale_(scale), result_(result) {
    model_.asset.version = "2.0";
    model_.asset.generator = "kwc2hx";
    model_.scenes.emplace_back();
    model_.defaultScene = 0;
  }

  void AddPart(const PlannedPart& part) {
    tinygltf::Node node;
    node.name = Windows1252ToUtf8(part.Design().name);
    Vec3 origin = GltfFrame(part.Design().placement.position);
    Vec3 translation{origin[0] * scale_, origin[1] * scale_, origin[2] * scale_};
    if (!std::isfinite(translation[0]) || !std::isfinite(translation[1]) || !std::isfinite(translation[2])) {
      // A finite position can also end up here when scaling overflows it. Zeroing the origin too
      // leaves the vertices unshifted, so they keep their design coordinates.
      origin = translation = {};
      ++result_.partsUnplaced;
    }
    // A missing translation means zero in glTF, so it is left out.
    if (translation != Vec3{}) node.translation.assign(translation.begin(), translation.end());

    std::map<int, Primitive> primitives;  // by material, so the mesh lists them in a fixed order
    std::vector<Vec3> points;
    for (std::size_t j = 0; j < part.PolygonCount(); ++j) {
      const PlannedPart::Polygon polygon = part.PolygonAt(j);
      points.clear();
      for (const DesignPoint& vertex : polygon.vertices) {
        const Vec3 at = GltfFrame(vertex);
        // The subtraction is done in doubles, before narrowing to float. With the part at 1000 and
        // a vertex at 1000.25 on one axis, a scale of 0.01 stores 0.0025 rather than 10.0025,
        // which a float holds less finely.
        const Vec3 local{(at[0] - origin[0]) * scale_, (at[1] - origin[1]) * scale_,
                         (at[2] - origin[2]) * scale_};
        // An unusable vertex is dropped alone; the polygon goes on with the rest.
        if (FitsFloat(local)) points.push_back(local);  // NaN and infinities fail this too
      }
      if (!triangulator_.Triangulate(points, triangles_)) {
        ++result_.polygonsSkipped;
        continue;
      }
      // Asked for only after triangulation succeeded, so a colour used only by skipped polygons
      // adds no material.
      Primitive& primitive = primitives[Material(polygon.design.color)];
      // Shifts the polygon's own indices past the vertices already stored: with 4 vertices there,
      // triangle 0, 1, 2 becomes 4, 5, 6.
      const auto base = static_cast<std::uint32_t>(primitive.positions.size() / 3);
      // Polygons share no vertices, because each copy carries its polygon's flat normal.
      for (const Vec3& vertex : triangles_.vertices) {
        for (int k = 0; k < 3; ++k) {
          primitive.positions.push_back(static_cast<float>(vertex[k]));
          primitive.normals.push_back(static_cast<float>(triangles_.normal[k]));
        }
      }
      for (const std::uint32_t index : triangles_.indices) primitive.indices.push_back(base + index);
      ++result_.polygons;
      result_.triangles += triangles_.indices.size() / 3;
    }

    // A mesh must have at least one primitive, so a part with nothing to draw is a node without a
    // mesh and still counts as a part.
    if (!primitives.empty()) {
      tinygltf::Mesh mesh;
      mesh.name = node.name;
      for (const auto& [material, data] : primitives) mesh.primitives.push_back(AddPrimitive(material, data));
      model_.meshes.push_back(std::move(mesh));
      node.mesh = static_cast<int>(model_.meshes.size() - 1);
    }
    model_.nodes.push_back(std::move(node));
    model_.scenes[0].nodes.push_back(static_cast<int>(model_.nodes.size() - 1));
    ++result_.parts;
  }

  std::string Serialise() {
    buffer_.Finish(model_);
    if (model_.nodes.empty()) {
      // A scene lists at least one node; an empty design is a file with none.
      model_.scenes.clear();
      model_.defaultScene = -1;
    }
    result_.materials = model_.materials.size();
    std::ostringstream stream;
    tinygltf::TinyGLTF writer;
    // The flags ask for compact JSON and the binary container.
    if (!writer.WriteGltfSceneToStream(&model_, stream, false, true)) {
      throw std::runtime_error("the glTF file could not be put together");
    }
    return std::move(stream).str();
  }

 private:
  int Material(std::uint32_t color) {
    // The top byte is ignored, so colours that differ only there share one material.
    color &= 0xFFFFFF;
    const auto found = materials_.find(color);
    if (found != materials_.end()) return found->second;
    tinygltf::Material material;
    material.name = ColourName(color);
    material.pbrMetallicRoughness.baseColorFactor = {SrgbToLinear(color & 0xFF),
                                                     SrgbToLinear((color >> 8) & 0xFF),
                                                     SrgbToLinear((color >> 16) & 0xFF), 1.0};
    material.pbrMetallicRoughness.metallicFactor = 0.0;
    material.pbrMetallicRoughness.roughnessFactor = 0.8;
    material.doubleSided = true;  // the designs' polygons do not all wind the same way
    model_.materials.push_back(std::move(material));
    const int index = static_cast<int>(model_.materials.size() - 1);
    materials_.emplace(color, index);
    return index;
  }

  tinygltf::Primitive AddPrimitive(int material, const Primitive& data) {
    const std::size_t vertexCount = data.positions.size() / 3;
    const int positions = AddAccessor(model_, 0, buffer_.AddVec3(data.positions, true), vertexCount,
                                      TINYGLTF_TYPE_VEC3, TINYGLTF_COMPONENT_TYPE_FLOAT);
    // Readers size their bounds from the positions' extent, which glTF requires.
    tinygltf::Accessor& accessor = model_.accessors[positions];
    // Inverted infinities let the first vertex set both bounds. This reference is good only until
    // the next AddAccessor, which may reallocate the vector.
    accessor.minValues.assign(3, std::numeric_limits<double>::infinity());
    accessor.maxValues.assign(3, -std::numeric_limits<double>::infinity());
    // Compares the floats as stored, not the doubles they came from, so the bounds match the data
    // exactly. Index 4 is the second vertex's y, as 4 % 3 is 1.
    for (std::size_t i = 0; i < data.positions.size(); ++i) {
      accessor.minValues[i % 3] = std::min<double>(accessor.minValues[i % 3], data.positions[i]);
      accessor.maxValues[i % 3] = std::max<double>(accessor.maxValues[i % 3], data.positions[i]);
    }
    const int normals = AddAccessor(model_, 1, buffer_.AddVec3(data.normals, false), vertexCount,
                                    TINYGLTF_TYPE_VEC3, TINYGLTF_COMPONENT_TYPE_FLOAT);
    const int indices = AddAccessor(model_, 2, buffer_.AddIndices(data.indices), data.indices.size(),
                                    TINYGLTF_TYPE_SCALAR, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT);
    tinygltf::Primitive primitive;
    primitive.attributes["POSITION"] = positions;
    primitive.attributes["NORMAL"] = normals;
    primitive.indices = indices;
    primitive.material = material;
    primitive.mode = TINYGLTF_MODE_TRIANGLES;
    return primitive;
  }

  double scale_;
  GlbExport& result_;
  tinygltf::Model model_;
  BufferBuilder buffer_;
  // From 24-bit colour to index in the model's materials, shared by all parts.
  std::map<std::uint32_t, int> materials_;
  PolygonTriangulator triangulator_;
  PolygonTriangulator::Triangles triangles_;
};

}  // namespace

GlbExport ExportGlb(const ProjectPlan& plan, double scale) {
  // The first test catches NaN as well as zero and negatives; infinity needs the second.
  if (!(scale > 0) || !std::isfinite(scale))
    throw std::invalid_argument("the scale must be a number above 0");
  GlbExport result;
  ModelBuilder builder(scale, result);
  for (const PlannedPart& part : plan.Parts()) builder.AddPart(part);
  result.bytes = builder.Serialise();
  return result;
}

GlbExport WriteGlb(const ProjectPlan& plan, double scale, const std::string& path, FileSink& files) {
  // The bytes are complete before the file is created, so a failed export creates none.
  GlbExport result = ExportGlb(plan, scale);
  std::unique_ptr<OutputFile> file = files.Create(path);
  file->Write(result.bytes);
  file->Close();
  return result;
}

}  // namespace kwc2hx
