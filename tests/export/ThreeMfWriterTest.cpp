// The 3MF files read by lib3mf, the 3MF Consortium's own library: no warning, the parts as objects at
// their places, their triangles and colours, and closed shells where the design is closed.
#include "export/ThreeMfWriter.h"

#include <gtest/gtest.h>

#include <Model/COM/NMR_DLLInterfaces.h>

#include <cmath>
#include <string>
#include <vector>

#include "PrintDesigns.h"
#include "support/DesignBuilder.h"
#include "support/SampleAircraft.h"
#include "writer/ProjectPlan.h"

// lib3mf's zip reader (Debian's libzip) keeps a few blocks of each package it opens until the process
// ends; the sanitizer's leak check is to judge our code, not the reader's.
extern "C" const char* __lsan_default_suppressions() {
  // LeakSanitizer looks this function up by its unmangled global name, hence extern "C" and no
  // namespace. The pattern drops leaks with a stack frame in a matching module.
  return "leak:libzip.so\n";
}

namespace kwc2hx::test {
namespace {

using namespace NMR;

// What lib3mf reads of a package.
struct Read {
  std::vector<std::string> warnings;
  // Differs from the millimetre unit the tests expect, so a unit that was never read fails the
  // comparison.
  DWORD unit = 99;
  std::vector<std::string> names;  // of the build's objects, in its order
  std::size_t triangles = 0;
  std::size_t materials = 0;
  double volume = 0;  // of the placed objects
  // Cleared by the first object that is not closed; a build without objects leaves it true.
  bool allClosed = true;
  // Infinite the wrong way round, so that the first vertex replaces both bounds.
  double min[3] = {INFINITY, INFINITY, INFINITY};
  double max[3] = {-INFINITY, -INFINITY, -INFINITY};
};

// Loads the package from memory, then gathers its warnings, unit, materials and build items in
// turn. It returns a value, so it can only use gtest's non-fatal checks: a failed read is recorded
// and the walk goes on over whatever the model holds.
Read ReadWithLib3mf(const std::string& bytes) {
  Read read;
  PLib3MFModel* model = nullptr;
  EXPECT_EQ(lib3mf_createmodel(&model), 0);
  PLib3MFModelReader* reader = nullptr;
  EXPECT_EQ(lib3mf_model_queryreader(model, "3mf", &reader), 0);
  std::vector<BYTE> buffer(bytes.begin(), bytes.end());
  const LIB3MFRESULT result = lib3mf_reader_readfrombuffer(reader, buffer.data(), buffer.size());
  if (result != 0) {
    DWORD code = 0;
    LPCSTR why = nullptr;
    lib3mf_getlasterror(reader, &code, &why);
    ADD_FAILURE() << "lib3mf does not read the package: " << code << " " << (why ? why : "");
  }
  DWORD warnings = 0;
  // The count stays 0 if this call fails, and the loop below then does nothing.
  lib3mf_reader_getwarningcount(reader, &warnings);
  for (DWORD i = 0; i < warnings; ++i) {
    DWORD code = 0;
    char text[512] = {};
    ULONG needed = 0;
    lib3mf_reader_getwarningutf8(reader, i, &code, text, sizeof text, &needed);
    read.warnings.push_back(std::to_string(code) + ": " + text);
  }
  lib3mf_model_getunit(model, &read.unit);

  PLib3MFModelResourceIterator* materials = nullptr;
  lib3mf_model_getbasematerials(model, &materials);
  BOOL more = false;
  // Ends either when the iterator reports an error or when it has no further group.
  while (lib3mf_resourceiterator_movenext(materials, &more) == 0 && more) {
    PLib3MFModelResource* group = nullptr;
    lib3mf_resourceiterator_getcurrent(materials, &group);
    DWORD count = 0;
    lib3mf_basematerial_getcount(group, &count);
    // Counts the materials within each group, not the groups, to compare with the writer's number
    // of colours.
    read.materials += count;
    // Each handle obtained here is given back once, the current resource on every turn and its
    // iterator after the loop.
    lib3mf_release(group);
  }
  lib3mf_release(materials);

  PLib3MFModelBuildItemIterator* items = nullptr;
  lib3mf_model_getbuilditems(model, &items);
  // Walks the build items rather than the object resources, since only an item carries the
  // transform that places its object.
  while (lib3mf_builditemiterator_movenext(items, &more) == 0 && more) {
    PLib3MFModelBuildItem* item = nullptr;
    lib3mf_builditemiterator_getcurrent(items, &item);
    MODELTRANSFORM transform{};
    lib3mf_builditem_getobjecttransform(item, &transform);
    PLib3MFModelObjectResource* object = nullptr;
    lib3mf_builditem_getobjectresource(item, &object);
    char name[512] = {};
    ULONG needed = 0;
    lib3mf_object_getnameutf8(object, name, sizeof name, &needed);
    read.names.emplace_back(name);
    BOOL closed = false;
    // True only if each edge joins two triangles that run along it in opposite directions.
    lib3mf_meshobject_ismanifoldandoriented(object, &closed);
    read.allClosed = read.allClosed && closed;
    DWORD vertexCount = 0, triangleCount = 0;
    lib3mf_meshobject_getvertexcount(object, &vertexCount);
    lib3mf_meshobject_gettrianglecount(object, &triangleCount);
    read.triangles += triangleCount;
    // Keeps the mesh's vertex order, so that the triangles' indices below apply to the placed
    // points as well.
    std::vector<std::array<double, 3>> placed(vertexCount);
    for (DWORD v = 0; v < vertexCount; ++v) {
      MODELMESHVERTEX vertex{};
      lib3mf_meshobject_getvertex(object, v, &vertex);
      for (int k = 0; k < 3; ++k) {
        // Row k of the transform: three factors for x, y and z, then the shift in the last column.
        placed[v][k] = vertex.m_fPosition[0] * transform.m_fFields[k][0] +
                       vertex.m_fPosition[1] * transform.m_fFields[k][1] +
                       vertex.m_fPosition[2] * transform.m_fFields[k][2] + transform.m_fFields[k][3];
        // Gathered over all objects, so the extent is that of the whole build: 590 along x for the
        // 30 ribs.
        read.min[k] = std::min(read.min[k], placed[v][k]);
        read.max[k] = std::max(read.max[k], placed[v][k]);
      }
    }
    for (DWORD t = 0; t < triangleCount; ++t) {
      MODELMESHTRIANGLE triangle{};
      lib3mf_meshobject_gettriangle(object, t, &triangle);
      const auto& a = placed[triangle.m_nIndices[0]];
      const auto& b = placed[triangle.m_nIndices[1]];
      const auto& c = placed[triangle.m_nIndices[2]];
      // Signed volume of the tetrahedron from the origin to the triangle, a · (b × c) / 6. For
      // (1,0,0), (0,1,0), (0,0,1) it is 1/6. Over a closed shell the parts outside the solid
      // cancel, so the origin may lie anywhere; a shell wound inwards would count as negative.
      read.volume += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                      a[2] * (b[0] * c[1] - b[1] * c[0])) /
                     6;
    }
    lib3mf_release(object);
    lib3mf_release(item);
  }
  lib3mf_release(items);
  lib3mf_release(reader);
  lib3mf_release(model);
  return read;
}

TEST(ThreeMfWriter, TheDesignsOfKnownGeometryReadBackInMillimetres) {
  for (const PrintDesign& design : PrintDesigns()) {
    SCOPED_TRACE(design.name);
    const ProjectPlan plan(design.document);
    const ExportedModel model = Export3mf(plan, 0.001, "");
    const Read read = ReadWithLib3mf(model.bytes);
    EXPECT_EQ(read.warnings, std::vector<std::string>{});
    EXPECT_EQ(read.unit, static_cast<DWORD>(MODELUNIT_MILLIMETER));
    // Parts as written, not as designed: many-parts holds two more than the plan takes.
    EXPECT_EQ(read.names.size(), design.parts);
    EXPECT_EQ(read.triangles, design.triangles);
    EXPECT_EQ(read.allClosed, design.closed);
    // The writer's own report of faults must agree with what lib3mf finds in the mesh.
    EXPECT_EQ(model.shellFaults.empty(), design.closed);
    // The fixed term leaves some room where the volume is 0, as for the open quad; the box of 1000
    // may be off by about 1.
    EXPECT_NEAR(read.volume, design.volume, 1e-3 * design.volume + 1e-6);
    // Compares extents and not positions, so where the build stands does not matter.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(read.max[k] - read.min[k], design.size[k], 1e-4) << k;
  }
}

TEST(ThreeMfWriter, TheSampleIsClosedPartByPartWithItsNamesAndColours) {
  const DesignDocument document = SampleAircraft();
  const ProjectPlan plan(document);
  const ExportedModel model = Export3mf(plan, 0.001, "");
  const Read read = ReadWithLib3mf(model.bytes);
  EXPECT_EQ(read.warnings, std::vector<std::string>{});
  // Fatal, because the loop below indexes both lists by the same i.
  ASSERT_EQ(read.names.size(), document.parts.size());
  for (std::size_t i = 0; i < document.parts.size(); ++i) EXPECT_EQ(read.names[i], document.parts[i].name);
  EXPECT_EQ(read.triangles, model.counts.triangles);
  EXPECT_EQ(read.materials, model.counts.colors);
  EXPECT_TRUE(read.allClosed);
  EXPECT_TRUE(model.shellFaults.empty());
  // The same design gives the same bytes.
  EXPECT_EQ(Export3mf(plan, 0.001, "").bytes, model.bytes);
}

TEST(ThreeMfWriter, AnOpenQuadIsToldAsAnOpenShell) {
  std::vector<PrintDesign> designs = PrintDesigns();
  const PrintDesign& quad = designs[1];
  // Guards the fixed index above against a change in the order of PrintDesigns.
  ASSERT_EQ(quad.name, "open-quad");
  const ExportedModel model = Export3mf(ProjectPlan(quad.document), 0.001, "");
  ASSERT_EQ(model.shellFaults.size(), 1u);
  EXPECT_EQ(model.shellFaults[0].name, "Quad");
  // Cut in two triangles, the quad has five edges: the diagonal belongs to both triangles, the
  // four outer ones to one each.
  EXPECT_EQ(model.shellFaults[0].openEdges, 4u);
  EXPECT_EQ(model.shellFaults[0].sharedEdges, 0u);
}

TEST(ThreeMfWriter, NamesThatXmlMustEscapeAndEmptyDesignsStillRead) {
  DesignDocument named = PrintDesigns()[0].document;
  named.parts[0].name = "A&B <\"fin\">\x01\xe9";  // Windows-1252 é
  const Read read = ReadWithLib3mf(Export3mf(ProjectPlan(named), 0.001, "").bytes);
  EXPECT_EQ(read.warnings, std::vector<std::string>{});
  ASSERT_EQ(read.names.size(), 1u);
  // The markup characters come back as they were. XML 1.0 has no way to write the control
  // character 0x01, so U+FFFD (EF BF BD) stands in its place, and the byte E9 returns as UTF-8 C3
  // A9.
  EXPECT_EQ(read.names[0], "A&B <\"fin\">\xEF\xBF\xBD\xC3\xA9");

  // Unnamed, of coordinates tiny or beyond what a 3MF reader takes (a billion millimetres, left out
  // with its polygon): read all the same.
  DesignPart hostile =
      PartFromCoordinates("", {{1e-300, 0, 0}, {1, 0, 0}, {0, 1, 1e-310}, {1e30, 0, 0}, {5e-324, 2, 0}},
                          {{0, 1, 2}, {0, 3, 1}, {1, 4, 2}}, 0x00FF00);
  hostile.placement.position.Set(-1e-320, 3e5, 0);
  const DesignDocument odd = MakeDocument({hostile});
  // At a scale of 1.0 a unit is a metre: 3e5 becomes 3e8 millimetres, still below the billion,
  // while 1e30 becomes 1e33 and goes beyond it.
  const Read oddRead = ReadWithLib3mf(Export3mf(ProjectPlan(odd), 1.0, "").bytes);
  EXPECT_EQ(oddRead.warnings, std::vector<std::string>{});
  // One object with an empty name: the part stays in the build although it lost a polygon.
  EXPECT_EQ(oddRead.names, std::vector<std::string>{""});

  const DesignDocument empty;
  // With no parts the package must still open without a warning, only with nothing in its build.
  const Read none = ReadWithLib3mf(Export3mf(ProjectPlan(empty), 0.001, "").bytes);
  EXPECT_EQ(none.warnings, std::vector<std::string>{});
  EXPECT_TRUE(none.names.empty());
}

}  // namespace
}  // namespace kwc2hx::test
