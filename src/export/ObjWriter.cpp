#include "export/ObjWriter.h"

#include <cstdint>

#include "export/ShortestDecimal.h"

namespace kwc2hx {
namespace {

std::string MaterialName(const DesignColor& color) {
  return "color_" + color.Hex().substr(1);  // '#' begins a comment in OBJ and MTL
}

// A part's name as an object's: readers take the first word for the name, and a control character
// would end or break the line, so blanks and those become '_' ("Wing L" is "Wing_L").
std::string ObjectName(std::string_view text) {
  std::string line;
  for (const char c : text) line += static_cast<unsigned char>(c) <= 0x20 || c == 0x7F ? '_' : c;
  return line;
}

void AppendVertex(std::string& out, const Vec3& translation, const Vec3& vertex) {
  out += 'v';
  for (int i = 0; i < 3; ++i) {
    out += ' ';
    AppendShortestDecimal(out, translation[i] + vertex[i]);
  }
  out += '\n';
}

}  // namespace

std::string MaterialsName(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return (dot == std::string::npos || dot == 0 ? name : name.substr(0, dot)) + ".mtl";
}

std::string ObjBytes(const PlanMesh& mesh, std::string_view materials) {
  std::string out = "# Written by kwc2hx; metres, +Y up\n";
  if (!materials.empty()) {
    out += "mtllib ";
    out += materials;
    out += '\n';
  }
  std::uint64_t base = 1;  // OBJ counts the file's vertices from 1
  std::vector<std::uint32_t> face;
  for (std::size_t i = 0; i < mesh.parts.size(); ++i) {
    const PlanMesh::Part& part = mesh.parts[i];
    out += "o ";
    out += part.name.empty() ? "part_" + std::to_string(i + 1) : ObjectName(part.name);
    out += '\n';
    for (const Vec3& vertex : part.vertices) AppendVertex(out, part.translation, vertex);
    std::size_t color = mesh.colors.size();  // none yet
    for (const PlanMesh::Polygon& polygon : part.polygons) {
      // An outline that comes back to the vertex it left (a point repeated in a row) is one corner
      // there: a face names each corner once.
      face.clear();
      for (std::size_t k = 0; k < polygon.outlineSize; ++k) {
        const std::uint32_t vertex = part.Corner(polygon, k);
        if (face.empty() || face.back() != vertex) face.push_back(vertex);
      }
      while (face.size() > 1 && face.back() == face.front()) face.pop_back();
      if (face.size() < 3) continue;
      if (polygon.color != color) {
        color = polygon.color;
        out += "usemtl " + MaterialName(mesh.colors[color]) + '\n';
      }
      out += 'f';
      for (const std::uint32_t vertex : face) {
        out += ' ';
        out += std::to_string(base + vertex);
      }
      out += '\n';
    }
    base += part.vertices.size();
  }
  return out;
}

std::string MtlBytes(const PlanMesh& mesh) {
  std::string out = "# Written by kwc2hx\n";
  for (const DesignColor& color : mesh.colors) {
    out += "newmtl " + MaterialName(color) + "\nKd";
    for (const std::uint8_t channel : {color.red, color.green, color.blue}) {
      out += ' ';
      AppendShortestDecimal(out, channel / 255.0);
    }
    out += "\nd 1\nillum 1\n";
  }
  return out;
}

ExportedModel ExportObj(const ProjectPlan& plan, double scale, const std::string& name) {
  const PlanMesh mesh = BuildPlanMesh(plan, MeshFrame{&YUpAxes, scale});
  ExportedModel model;
  const std::string materials = name.empty() ? std::string() : MaterialsName(name);
  model.bytes = ObjBytes(mesh, materials);
  if (!materials.empty()) model.beside.push_back({materials, MtlBytes(mesh)});
  model.counts = mesh.counts;
  return model;
}

}  // namespace kwc2hx
