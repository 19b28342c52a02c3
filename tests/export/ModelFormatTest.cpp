#include "export/ModelFormat.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "export/GlbWriter.h"
#include "files/WriteError.h"
#include "support/MemoryFileSystem.h"
#include "support/SampleAircraft.h"
#include "writer/ProjectPlan.h"

namespace kwc2hx::test {
namespace {

TEST(ModelFormat, IsFoundByNameAndByTheOutputsExtension) {
  EXPECT_EQ(ModelFormats().front().name, std::string("glb"));
  EXPECT_EQ(ModelFormatNamed("glb").extension, std::string(".glb"));
  EXPECT_THROW(ModelFormatNamed("gltf"), std::invalid_argument);
  // Any other path gets the default format, as the export wrote GLB whatever the name.
  for (const char* path : {"out/plane.glb", "PLANE.GLB", "plane.model", "plane", "glb", "plane.stl.txt"}) {
    EXPECT_EQ(&ModelFormatForPath(path), &ModelFormats().front()) << path;
  }
  const struct {
    const char* path;
    const char* format;
  } kByExtension[] = {{"out/plane.3mf", "3mf"}, {"PLANE.STL", "stl"}, {"a.glb/plane.Obj", "obj"}};
  for (const auto& [path, format] : kByExtension) {
    EXPECT_EQ(ModelFormatForPath(path).name, std::string(format)) << path;
    EXPECT_EQ(&ModelFormatNamed(format), &ModelFormatForPath(path)) << path;
  }
}

TEST(ModelFormat, WritesTheModelThroughTheFileSink) {
  const DesignDocument document = SampleAircraft();
  const ProjectPlan plan(document);
  MemoryFileSystem files;
  const MeshCounts counts = WriteModel(ModelFormatNamed("glb"), plan, 1.0, "/out/design.glb", files).counts;
  const ExportedModel expected = ExportGlb(plan, 1.0);
  EXPECT_EQ(files.Bytes("/out/design.glb"), expected.bytes);
  EXPECT_EQ(counts.polygons, expected.counts.polygons);

  MemoryFileSystem full;
  full.failAt = 2;
  EXPECT_THROW(WriteModel(ModelFormatNamed("glb"), plan, 1.0, "/out/design.glb", full), WriteError);
}

// The materials of an OBJ go beside it under the folder its path names, and none where it names none:
// the project's staging takes bare names.
TEST(ModelFormat, FilesBesideTheModelKeepItsFolder) {
  const DesignDocument document = SampleAircraft();
  const ProjectPlan plan(document);
  for (const std::string folder : {"", "/out/", "C:\\out\\"}) {
    MemoryFileSystem files;
    WriteModel(ModelFormatNamed("obj"), plan, 1.0, folder + "design.obj", files);
    EXPECT_TRUE(files.Has(folder + "design.mtl")) << folder;
    EXPECT_EQ(files.files.size(), 2u) << folder;
  }
}

}  // namespace
}  // namespace kwc2hx::test
