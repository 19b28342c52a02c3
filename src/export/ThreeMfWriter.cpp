/*
 * Builds a 3MF package in memory: ThreeMfBytes zips the model's XML together with the two small
 * files that let a reader find it. ModelXml first gives each part with polygons an id, then has
 * AppendObject write the parts' meshes in parallel, and last joins them in part order while
 * collecting the build items that refer to those ids. Vertices stay relative to their part; its
 * translation goes into the build item.
 */
#include "export/ThreeMfWriter.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "export/MillimetreFrame.h"
#include "export/RunInParallel.h"
#include "export/ShortestDecimal.h"
#include "export/TrianglesToTurn.h"
#include "export/ZipPackage.h"
#include "files/XmlText.h"

namespace kwc2hx {
namespace {

// Covers the two extensions used in the package; a file with another extension would need its own
// entry here.
constexpr std::string_view kContentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"model\" ContentType=\"application/vnd.ms-package.3dmanufacturing-3dmodel+xml\"/>"
    "</Types>\n";

// The target must name the same path under which ThreeMfBytes adds the model.
constexpr std::string_view kRelationships =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Target=\"/3D/3dmodel.model\" Id=\"rel0\" "
    "Type=\"http://schemas.microsoft.com/3dmanufacturing/2013/01/3dmodel\"/>"
    "</Relationships>\n";

// The colour group and the objects share one range of ids, so the objects' ids start after this
// one.
constexpr std::uint32_t kMaterialsId = 1;

// The model is most of the package and its deflating most of the export's time: an element per line,
// without indentation, which would only add bytes to compress.

void AppendNumber(std::string& out, std::string_view attribute, double value) {
  out += ' ';
  out += attribute;
  out += "=\"";
  AppendShortestDecimal(out, value);
  out += '"';
}

void AppendIndex(std::string& out, std::string_view attribute, std::uint64_t value) {
  out += ' ';
  out += attribute;
  out += "=\"";
  out += std::to_string(value);
  out += '"';
}

// The part must have at least one polygon: the first one's colour becomes the object's default.
// The text goes only to `out`, so several parts can be written at once, each to its own string.
void AppendObject(std::string& out, const PlanMesh::Part& part, std::uint64_t id) {
  const std::size_t color = part.polygons.front().color;
  out += "<object";
  AppendIndex(out, "id", id);
  out += " type=\"model\" name=\"";
  AppendXmlText(out, part.name, XmlPlace::kAttribute);
  out += '"';
  AppendIndex(out, "pid", kMaterialsId);
  AppendIndex(out, "pindex", color);
  out += ">\n<mesh>\n<vertices>\n";
  for (const Vec3& vertex : part.vertices) {
    out += "<vertex";
    AppendNumber(out, "x", vertex[0]);
    AppendNumber(out, "y", vertex[1]);
    AppendNumber(out, "z", vertex[2]);
    out += "/>\n";
  }
  out += "</vertices>\n<triangles>\n";
  const std::vector<bool> turn = TrianglesToTurn(part);
  std::size_t index = 0;
  for (const PlanMesh::Polygon& polygon : part.polygons) {
    for (std::size_t t = 0; t < polygon.triangleCount; ++t) {
      // One answer per triangle, counted across all polygons of the part, so `index` must advance
      // even for triangles that are not turned.
      const bool turned = turn[index++];
      out += "<triangle";
      AppendIndex(out, "v1", part.TriangleVertex(polygon, t, 0));
      // A turned triangle swaps its last two vertices: 5, 6, 7 is written as 5, 7, 6, which
      // reverses its winding.
      AppendIndex(out, "v2", part.TriangleVertex(polygon, t, turned ? 2 : 1));
      AppendIndex(out, "v3", part.TriangleVertex(polygon, t, turned ? 1 : 2));
      // The object's colour is the default; a triangle names only another.
      if (polygon.color != color) {
        AppendIndex(out, "pid", kMaterialsId);
        AppendIndex(out, "p1", polygon.color);
      }
      out += "/>\n";
    }
  }
  out += "</triangles>\n</mesh>\n</object>\n";
}

std::string ModelXml(const PlanMesh& mesh) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<model unit=\"millimeter\" xml:lang=\"en-US\" "
      "xmlns=\"http://schemas.microsoft.com/3dmanufacturing/core/2015/02\">\n"
      " <metadata name=\"Application\">kwc2hx</metadata>\n"
      " <resources>\n";
  if (!mesh.colors.empty()) {
    out += "  <basematerials";
    AppendIndex(out, "id", kMaterialsId);
    out += ">\n";
    // `pindex` and `p1` refer to a base by its position from 0, so the bases must come in the
    // order of mesh.colors.
    for (const DesignColor& color : mesh.colors) {
      const std::string hex = color.Hex();
      out += "   <base name=\"" + hex + "\" displaycolor=\"" + hex + "\"/>\n";
    }
    out += "  </basematerials>\n";
  }
  // A part without triangles has nothing to print and no object: a mesh object must have some. The
  // parts' objects are written at once, each into its own text, then joined in their order.
  std::vector<std::uint64_t> ids(mesh.parts.size(), 0);
  // Ids are settled before the parallel step, so they do not depend on which task ends first. With
  // three parts, the second without polygons, they are 2, 0 and 3; 0 marks a part to skip.
  std::uint64_t id = kMaterialsId;
  for (std::size_t k = 0; k < mesh.parts.size(); ++k) {
    if (!mesh.parts[k].polygons.empty()) ids[k] = ++id;
  }
  std::vector<std::string> objects(mesh.parts.size());
  RunInParallel(mesh.parts.size(), [&](std::size_t k) {
    if (ids[k] != 0) AppendObject(objects[k], mesh.parts[k], ids[k]);
  });
  // The build section must follow the resources, so its items gather in a string of their own
  // while the objects are appended.
  std::string build = " <build>\n";
  for (std::size_t k = 0; k < mesh.parts.size(); ++k) {
    if (ids[k] == 0) continue;
    const PlanMesh::Part& part = mesh.parts[k];
    out += objects[k];
    // Swapping with a temporary frees the object's text at once; clear() would normally keep its
    // capacity, and the whole model would be held twice.
    std::string().swap(objects[k]);
    build += "  <item";
    AppendIndex(build, "objectid", ids[k]);
    // Nine numbers of an identity matrix, then the translation as the last three of the twelve.
    build += " transform=\"1 0 0 0 1 0 0 0 1";
    for (const double value : part.translation) {
      build += ' ';
      // Adding 0.0 turns a negative zero into a plain one, which would otherwise be written as
      // "-0".
      AppendShortestDecimal(build, value + 0.0);
    }
    build += "\"/>\n";
  }
  out += " </resources>\n";
  out += build;
  out += " </build>\n</model>\n";
  return out;
}

}  // namespace

std::string ThreeMfBytes(const PlanMesh& mesh) {
  ZipPackage package;
  package.Add("[Content_Types].xml", kContentTypes);
  package.Add("_rels/.rels", kRelationships);
  package.Add("3D/3dmodel.model", ModelXml(mesh));
  return package.Finish();
}

ExportedModel Export3mf(const ProjectPlan& plan, double scale, const std::string&) {
  const PlanMesh mesh = BuildPlanMesh(plan, MillimetreFrame(scale));
  // The faults are found on the mesh as built; turning triangles does not affect them, since
  // ShellFaults compares edges without regard to direction.
  ExportedModel model{ThreeMfBytes(mesh), {}, mesh.counts, ShellFaults(mesh)};
  return model;
}

}  // namespace kwc2hx
