// Writes the .glb files the glTF validator checks: the sample, an empty design, parts without polygons and
// random hostile designs (every special double, indices anywhere). Usage: kwc2hx_write_validator_glbs DIR
// COUNT
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "export/GlbWriter.h"
#include "support/DesignBuilder.h"
#include "support/RandomDesign.h"
#include "support/SampleAircraft.h"
#include "writer/ProjectPlan.h"

namespace {

void Write(const std::filesystem::path& path, const kwc2hx::DesignDocument& document, double scale = 1.0) {
  const kwc2hx::ProjectPlan plan(document);
  const std::string bytes = kwc2hx::ExportGlb(plan, scale).bytes;
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc != 3) {
      std::fprintf(stderr, "usage: %s DIR COUNT\n", argv[0]);
      return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Write(dir / "sample.glb", kwc2hx::test::SampleAircraft());
    Write(dir / "sample-mm.glb", kwc2hx::test::SampleAircraft(), 0.001);
    Write(dir / "empty.glb", kwc2hx::DesignDocument{});
    // Parts that keep no polygon: nodes without a mesh, one of them without a name or a place either.
    Write(
        dir / "no-polygons.glb",
        kwc2hx::test::MakeDocument({kwc2hx::test::PartFromCoordinates("", {}, {}, 0x808080),
                                    kwc2hx::test::PartFromCoordinates(
                                        "Line", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}, {{0, 1, 2}}, 0x808080)}));
    const int count = std::atoi(argv[2]);
    for (int seed = 1; seed <= count; ++seed) {
      kwc2hx::test::RandomDesignLimits limits;
      limits.maxParts = 6;
      limits.maxPoints = 16;
      limits.maxPolygons = 12;
      limits.maxVertices = 10;
      limits.validIndices = seed % 3 != 0;
      limits.specialReals = seed % 2 == 0;
      kwc2hx::test::RandomDesign random(static_cast<std::uint64_t>(seed), limits);
      Write(dir / ("random-" + std::to_string(seed) + ".glb"), random.Document(), seed % 5 == 0 ? 1e-3 : 1.0);
    }
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kwc2hx_write_validator_glbs: error: %s\n", e.what());
  }
  return 1;
}
