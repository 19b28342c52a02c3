// The 3MF, STL and OBJ files as programs no one here wrote read them: PrusaSlicer's command line over the
// 3MF (size, volume, manifold, and a slice of the box), ADMesh over the STL (facets, parts, volume, no
// open edge), Assimp over all three (the same triangles; every material of the OBJ defined). A program
// that is not installed skips its checks (tools/test installs them).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "PrintDesigns.h"
#include "export/ObjWriter.h"
#include "export/StlWriter.h"
#include "export/ThreeMfWriter.h"
#include "support/SampleAircraft.h"
#include "writer/ProjectPlan.h"

namespace kwc2hx::test {
namespace {

namespace fs = std::filesystem;

constexpr double kMillimetres = 0.001;  // metres per design unit: the designs' units are millimetres

struct ToolRun {
  int status = -1;
  std::string output;  // standard output and error
};

ToolRun Shell(const std::string& command) {
  ToolRun run;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, got);
  run.status = ::pclose(pipe);
  return run;
}

bool Installed(const std::string& program) {
  return Shell("command -v " + program + " >/dev/null").status == 0;
}

std::string Quoted(const fs::path& path) {
  std::string quoted = " '";  // appended, which GCC 12's overlap warning does not misread
  quoted += path.string();
  quoted += "'";
  return quoted;
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Every "NAME = NUMBER" (PrusaSlicer) or "NAME : NUMBER" (ADMesh, Assimp) of an output, the values of a
// name in the order they come; ADMesh puts two on some lines.
std::map<std::string, std::vector<double>> Values(const std::string& output) {
  std::map<std::string, std::vector<double>> values;
  static const std::regex pair(R"(([A-Za-z_][A-Za-z0-9_. ]*?)\s*[=:]\s*(-?[0-9.]+(?:e[-+]?[0-9]+)?))");
  std::istringstream lines(output);
  std::string text;
  while (std::getline(lines, text)) {
    for (auto match = std::sregex_iterator(text.begin(), text.end(), pair); match != std::sregex_iterator();
         ++match) {
      values[(*match)[1]].push_back(std::stod((*match)[2]));
    }
  }
  return values;
}

double Sum(const std::vector<double>& values) {
  double sum = 0;
  for (const double value : values) sum += value;
  return sum;
}

struct Written {
  fs::path threeMf, stl, obj, mtl;
};

class PrintReaders : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kwc2hx-print-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  Written Write(const std::string& name, const DesignDocument& document, double scale) {
    const ProjectPlan plan(document);
    Written written{dir_ / (name + ".3mf"), dir_ / (name + ".stl"), dir_ / (name + ".obj"), {}};
    WriteFile(written.threeMf, Export3mf(plan, scale, "").bytes);
    WriteFile(written.stl, ExportStl(plan, scale, "").bytes);
    const ExportedModel obj = ExportObj(plan, scale, name + ".obj");
    WriteFile(written.obj, obj.bytes);
    for (const ExportedModel::File& file : obj.beside) WriteFile(written.mtl = dir_ / file.name, file.bytes);
    return written;
  }

  fs::path dir_;
};

TEST_F(PrintReaders, PrusaSlicerReadsEach3mfAsTheDesignIs) {
  if (!Installed("prusa-slicer")) GTEST_SKIP() << "prusa-slicer is not installed";
  for (const PrintDesign& design : PrintDesigns()) {
    SCOPED_TRACE(design.name);
    const Written files = Write(design.name, design.document, kMillimetres);
    const ToolRun info = Shell("prusa-slicer --info" + Quoted(files.threeMf));
    ASSERT_EQ(info.status, 0) << info.output;
    auto values = Values(info.output);
    // One block per object; an open part has no volume to speak of.
    EXPECT_EQ(values["number_of_facets"].size(), design.parts);
    EXPECT_EQ(Sum(values["number_of_facets"]), static_cast<double>(design.triangles));
    EXPECT_EQ(info.output.find("manifold = no") == std::string::npos, design.closed) << info.output;
    if (design.closed) {
      EXPECT_NEAR(Sum(values["volume"]), design.volume, 1e-3 * design.volume);
    }
    const double extent[3] = {*std::max_element(values["max_x"].begin(), values["max_x"].end()) -
                                  *std::min_element(values["min_x"].begin(), values["min_x"].end()),
                              *std::max_element(values["max_y"].begin(), values["max_y"].end()) -
                                  *std::min_element(values["min_y"].begin(), values["min_y"].end()),
                              *std::max_element(values["max_z"].begin(), values["max_z"].end()) -
                                  *std::min_element(values["min_z"].begin(), values["min_z"].end())};
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(extent[k], design.size[k], 1e-3) << k;
  }
}

TEST_F(PrintReaders, PrusaSlicerSlicesTheBox) {
  if (!Installed("prusa-slicer")) GTEST_SKIP() << "prusa-slicer is not installed";
  const std::vector<PrintDesign> designs = PrintDesigns();
  const PrintDesign& box = designs.front();
  ASSERT_EQ(box.name, "box");
  const Written files = Write(box.name, box.document, kMillimetres);
  const fs::path gcode = dir_ / "box.gcode";
  const ToolRun slice = Shell("prusa-slicer --export-gcode" + Quoted(files.threeMf) + " -o" + Quoted(gcode));
  ASSERT_EQ(slice.status, 0) << slice.output;
  ASSERT_TRUE(fs::exists(gcode)) << slice.output;
  EXPECT_GT(fs::file_size(gcode), 1000u);
}

TEST_F(PrintReaders, AdmeshReadsEachStlAsTheDesignIs) {
  if (!Installed("admesh")) GTEST_SKIP() << "admesh is not installed";
  std::vector<PrintDesign> designs = PrintDesigns();
  for (const PrintDesign& design : designs) {
    SCOPED_TRACE(design.name);
    // ADMesh tells binary from text by the 128 bytes after the header, which two facets do not fill.
    if (design.triangles < 3) continue;
    const Written files = Write(design.name, design.document, kMillimetres);
    const ToolRun check = Shell("admesh" + Quoted(files.stl));
    ASSERT_EQ(check.status, 0) << check.output;
    EXPECT_NE(check.output.find("Binary STL file"), std::string::npos) << check.output;
    auto values = Values(check.output);
    ASSERT_FALSE(values["Number of facets"].empty()) << check.output;
    EXPECT_EQ(values["Number of facets"][0], static_cast<double>(design.triangles));
    if (!design.closed) continue;
    // Closed, wound alike: no edge without its neighbour, none turned back, nothing mended.
    EXPECT_EQ(values["Number of parts"].at(0), static_cast<double>(design.parts));
    EXPECT_EQ(values["Total disconnected facets"].at(0), 0);
    EXPECT_EQ(values["Backwards edges"].at(0), 0);
    EXPECT_EQ(values["Facets reversed"].at(0), 0);
    EXPECT_EQ(values["Degenerate facets"].at(0), 0);
    EXPECT_NEAR(values["Volume"].at(0), design.volume, 1e-3 * design.volume);
  }
}

// The materials an OBJ uses and those its MTL defines.
std::set<std::string> Words(const fs::path& path, const std::string& keyword) {
  std::set<std::string> words;
  std::ifstream file(path);
  std::string line;
  while (std::getline(file, line)) {
    if (line.rfind(keyword + " ", 0) == 0) words.insert(line.substr(keyword.size() + 1));
  }
  return words;
}

TEST_F(PrintReaders, AssimpReadsTheTrianglesOr3mfAndStlAndThePolygonsOfObj) {
  if (!Installed("assimp")) GTEST_SKIP() << "assimp is not installed";
  std::vector<PrintDesign> designs = PrintDesigns();
  designs.push_back({"sample", SampleAircraft(), 9, 712, 0, true, {}});
  for (const PrintDesign& design : designs) {
    SCOPED_TRACE(design.name);
    const Written files = Write(design.name, design.document, kMillimetres);
    const std::size_t polygons = ExportObj(ProjectPlan(design.document), kMillimetres, "").counts.polygons;
    const struct {
      const fs::path& path;
      std::size_t faces;
    } kFiles[] = {{files.threeMf, design.triangles}, {files.stl, design.triangles}, {files.obj, polygons}};
    for (const auto& [path, faces] : kFiles) {
      SCOPED_TRACE(path.filename().string());
      // As read, without the steps that would cut the OBJ's faces or merge the boxes alike.
      const ToolRun info = Shell("assimp info" + Quoted(path) + " -r");
      ASSERT_EQ(info.status, 0) << info.output;
      auto values = Values(info.output);
      ASSERT_FALSE(values["Faces"].empty()) << info.output;
      EXPECT_EQ(values["Faces"][0], static_cast<double>(faces));
      EXPECT_EQ(info.output.find("rror"), std::string::npos) << info.output;
    }
    // Every material the OBJ uses is in the MTL beside it, which the OBJ names.
    EXPECT_EQ(Words(files.obj, "mtllib"), std::set<std::string>{files.mtl.filename().string()});
    const std::set<std::string> used = Words(files.obj, "usemtl");
    const std::set<std::string> defined = Words(files.mtl, "newmtl");
    EXPECT_FALSE(used.empty());
    EXPECT_TRUE(std::includes(defined.begin(), defined.end(), used.begin(), used.end()));
  }
}

}  // namespace
}  // namespace kwc2hx::test
