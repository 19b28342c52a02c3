#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "cli/CommandError.h"
#include "cli/Commands.h"
#include "cli/CreateFolders.h"
#include "cli/LoadDesign.h"
#include "cli/OptionChecks.h"
#include "cli/StandardOutput.h"
#include "export/ModelFormat.h"
#include "files/FileSystem.h"
#include "files/OutputTransaction.h"
#include "files/StopRequest.h"
#include "files/StopSignals.h"
#include "files/WriteError.h"
#include "texts/CompiledTexts.h"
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

// "3 parts, 40 polygons as 96 triangles, 4 colours", and what was left out: the line after "wrote FILE".
std::string ModelSummaryText(const MeshCounts& counts) {
  std::string text =
      Count(counts.parts, "part", "parts") + ", " + Count(counts.polygons, "polygon", "polygons") + " as " +
      Count(counts.triangles, "triangle", "triangles") + ", " + Count(counts.colors, "colour", "colours");
  if (counts.polygonsSkipped > 0) {
    text += "; " + Count(counts.polygonsSkipped, "polygon", "polygons") +
            " left out (fewer than three usable vertices, or no area)";
  }
  if (counts.partsUnplaced > 0) {
    text +=
        "; " + Count(counts.partsUnplaced, "part", "parts") + " at the origin (position not a finite number)";
  }
  return text;
}

}  // namespace

void AddExportCommand(CLI::App& app, int& exitCode) {
  auto options = std::make_shared<ExportOptions>();
  CLI::App* command = app.add_subcommand(
      "export", "Write the parts that go into the project as a 3-D model (binary glTF, FILE.glb).");
  command
      ->add_option("EXCHANGE", options->exchangePath,
                   "the exchange file (kwplugin.kwc; - for standard input)")
      ->required();
  std::vector<std::string> extensions;
  for (const ModelFormat& format : ModelFormats()) extensions.emplace_back(format.extension);
  command
      ->add_option("-o,--output", options->outputPath,
                   "the model to write: FILE.glb, a name without an extension (a binary glTF file all the "
                   "same), or - for standard output")
      ->required()
      ->check(OutputFileEndingIn(extensions));
  command->add_option("--scale", options->scale, "metres per design unit")
      ->capture_default_str()
      ->check(NumberAboveZero());
  command->footer("Example: kwc2hx export PlugIns/kwplugin.kwc -o design.glb --scale 0.001");
  command->callback([options, &exitCode] {
    DesignDocument document;
    SceneSettings scene;
    LoadDesign(options->exchangePath, document, scene, kMaxProjectParts);
    const ProjectPlan plan(document);
    const ModelFormat& format = ModelFormatForPath(options->outputPath);
    if (options->outputPath == kStandardStream) {
      const ExportedModel model = format.exportModel(plan, options->scale);
      WriteStandardOutput(model.bytes, "the model");
      if (plan.PartsLeftOut() > 0) {
        std::cerr << "kwc2hx: warning: " << EnglishText(plan.PartsLeftOutWarning()) << '\n';
      }
      std::cerr << "wrote the model to standard output: " << ModelSummaryText(model.counts) << '\n';
      exitCode = 0;
      return;
    }
    CreateFoldersFor(options->outputPath);
    const std::unique_ptr<FileSystem> files = MakePlatformFileSystem();
    const StopSignals stopSignals;
    MeshCounts counts;
    std::vector<Message> notes;
    try {
      // The model replaces an old one whole, or leaves it.
      WriteOneFile(
          options->outputPath, *files,
          [&](FileSink& sink, const std::string& path) {
            counts = WriteModel(format, plan, options->scale, path, sink);
          },
          notes);
    } catch (const WriteError& e) {
      throw CommandError(e.what());
    } catch (const Interrupted&) {
      throw StoppedError("interrupted; " + options->outputPath + " was not changed");
    }
    if (plan.PartsLeftOut() > 0) {
      std::cerr << "kwc2hx: warning: " << EnglishText(plan.PartsLeftOutWarning()) << '\n';
    }
    for (const Message& note : notes) std::cerr << "kwc2hx: warning: " << EnglishText(note) << '\n';
    // A note, not a result: standard output stays free for what is asked for ("-o -").
    std::cerr << "wrote " << options->outputPath << ": " << ModelSummaryText(counts) << '\n';
    exitCode = 0;
  });
}

}  // namespace kwc2hx
