#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>

#include "cli/CommandError.h"
#include "cli/Commands.h"
#include "cli/CreateFolders.h"
#include "cli/LoadDesign.h"
#include "files/FileSystem.h"
#include "files/ReplaceFile.h"
#include "files/StopRequest.h"
#include "files/StopSignals.h"
#include "files/WriteError.h"
#include "preview/GlbExport.h"
#include "writer/ProjectPlan.h"

namespace kwc2hx {
namespace {

struct ExportOptions {
  std::string exchangePath;
  std::string outputPath;
  double scale = 1.0;
};

std::string Count(std::size_t count, const char* singular, const char* plural) {
  return std::to_string(count) + " " + (count == 1 ? singular : plural);
}

}  // namespace

std::string GlbSummaryText(const GlbExport& glb) {
  std::string text = Count(glb.parts, "part", "parts") + ", " + Count(glb.polygons, "polygon", "polygons") +
                     " as " + Count(glb.triangles, "triangle", "triangles") + ", " +
                     Count(glb.materials, "colour", "colours");
  if (glb.polygonsSkipped > 0) {
    text += "; " + Count(glb.polygonsSkipped, "polygon", "polygons") +
            " left out (fewer than three usable vertices, or no area)";
  }
  if (glb.partsUnplaced > 0) {
    text +=
        "; " + Count(glb.partsUnplaced, "part", "parts") + " at the origin (position not a finite number)";
  }
  return text;
}

void AddExportCommand(CLI::App& app, int& exitCode) {
  auto options = std::make_shared<ExportOptions>();
  CLI::App* command = app.add_subcommand(
      "export", "Write the parts that go into the project as a 3-D model (binary glTF, FILE.glb).");
  command->add_option("EXCHANGE", options->exchangePath, "the exchange file (kwplugin.kwc)")->required();
  command->add_option("-o,--output", options->outputPath, "the model to write (FILE.glb)")->required();
  command->add_option("--scale", options->scale, "metres per design unit")
      ->capture_default_str()
      ->check([](const std::string& text) {
        double value = 0;
        try {
          value = std::stod(text);
        } catch (const std::exception&) {
          return std::string("must be a number");
        }
        return value > 0 && std::isfinite(value) ? std::string() : std::string("must be a number above 0");
      });
  command->footer("Example: kwc2hx export PlugIns/kwplugin.kwc -o design.glb --scale 0.001");
  command->callback([options, &exitCode] {
    DesignDocument document;
    SceneSettings scene;
    LoadDesign(options->exchangePath, document, scene, kMaxProjectParts);
    const ProjectPlan plan(document);
    CreateFoldersFor(options->outputPath);
    const std::unique_ptr<FileSystem> files = MakePlatformFileSystem();
    const StopSignals stopSignals;
    GlbExport glb;
    try {
      // The model replaces an old one whole, or leaves it.
      ReplaceFile(options->outputPath, *files, [&](FileSink& sink, const std::string& path) {
        glb = WriteGlb(plan, options->scale, path, sink);
      });
    } catch (const WriteError& e) {
      throw CommandError(e.what());
    } catch (const Interrupted&) {
      throw StoppedError("interrupted; " + options->outputPath + " was not changed");
    }
    if (!plan.PartsLeftOutWarning().empty()) {
      std::cerr << "kwc2hx: warning: " << plan.PartsLeftOutWarning() << '\n';
    }
    std::cout << "wrote " << options->outputPath << ": " << GlbSummaryText(glb) << '\n';
    std::cout.flush();
    if (!std::cout) throw CommandError("cannot write the summary to standard output");
    exitCode = 0;
  });
}

}  // namespace kwc2hx
