#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "cli/CommandError.h"
#include "cli/Commands.h"
#include "cli/LoadDesign.h"
#include "preview/GlbExport.h"
#include "preview/PreviewSvg.h"
#include "shell/TextProgressBar.h"
#include "writer/FileSink.h"
#include "writer/ProjectPlan.h"
#include "writer/ProjectWriter.h"
#include "writer/WriteError.h"

namespace kwc2hx {

namespace {

constexpr int kPreviewWidthPx = 1200;

struct ConvertOptions {
  std::string exchangePath;
  std::string outputDir;
  std::string projectName;
  std::string aircraftName;
  bool quiet = false;
  bool preview = false;
  bool glb = false;
};

// DIR made absolute, as the project file's line 1 and every file path begin with it; on Windows in its
// own form, with '\\' between the folders.
std::string OutputDirectoryText(const std::string& dir) {
  std::filesystem::path path = std::filesystem::absolute(std::filesystem::path(dir));
  std::string text = path.make_preferred().string();
  constexpr char kSeparator = std::filesystem::path::preferred_separator;
  if (!text.ends_with(kSeparator)) text += kSeparator;
  return text;
}

void CreateOutputDirectory(const std::string& dir) {
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(dir), error);
  if (error) throw CommandError("cannot create the output directory " + dir + ": " + error.message());
}

void RunConvert(const ConvertOptions& options) {
  // The whole design is read before anything is created, so a bad input leaves no trace.
  DesignDocument document;
  SceneSettings scene;
  LoadDesign(options.exchangePath, document, scene, kMaxProjectParts);
  const ProjectPlan plan(document);

  CreateOutputDirectory(options.outputDir);
  OutputSettings settings;
  settings.outputDirectory = OutputDirectoryText(options.outputDir);
  settings.projectName = options.projectName;
  settings.aircraftName = options.aircraftName;

  std::unique_ptr<FileSink> files = MakePlatformFileSink();
  std::unique_ptr<ProgressDisplay> progress;
  if (!options.quiet && ::isatty(STDERR_FILENO)) {
    // The command line's face of the "Processing..." window: one bar on stderr, redrawn per part and
    // erased at the end, where the summary takes its line.
    progress = std::make_unique<TextProgressBar>(
        stderr, TextProgressBar::Style{.label = "writing parts",
                                       .ending = TextProgressBar::Ending::kErase,
                                       .drawOnOpen = false,
                                       .emptyRangeIsFull = true});
  } else {
    progress = std::make_unique<ProgressDisplay>();
  }

  std::vector<std::string> warnings;
  WriteSummary summary;
  std::string previewPath;
  std::string glbPath;
  try {
    summary = WriteProject(settings, plan, *files, *progress, warnings);
    if (options.preview) {
      previewPath = settings.outputDirectory + options.projectName + ".svg";
      WritePreviewSvg(plan, kPreviewWidthPx, previewPath, *files,
                      std::filesystem::path(options.exchangePath).filename().string());
    }
    if (options.glb) {
      glbPath = settings.outputDirectory + options.projectName + ".glb";
      WriteGlb(plan, 1.0, glbPath, *files);
    }
  } catch (const WriteError& e) {
    for (const std::string& warning : warnings)
      std::fprintf(stderr, "kwc2hx: warning: %s\n", warning.c_str());
    throw CommandError(e.what());
  }
  for (const std::string& warning : warnings) std::fprintf(stderr, "kwc2hx: warning: %s\n", warning.c_str());

  if (options.quiet) return;
  const std::size_t parts = plan.Parts().size();
  const std::size_t polygons = plan.PolygonCount();
  const std::size_t fileCount = plan.FileCount();
  std::cout << "converted " << parts << (parts == 1 ? " part, " : " parts, ") << polygons
            << (polygons == 1 ? " polygon: " : " polygons: ") << fileCount
            << (fileCount == 1 ? " file" : " files") << " written, project " << summary.projectPath;
  if (!previewPath.empty()) std::cout << ", preview " << previewPath;
  if (!glbPath.empty()) std::cout << ", model " << glbPath;
  std::cout << '\n';
  std::cout.flush();
  if (!std::cout) throw CommandError("cannot write the summary to standard output");
}

}  // namespace

void AddConvertCommand(CLI::App& app, int& exitCode) {
  auto options = std::make_shared<ConvertOptions>();
  CLI::App* convert =
      app.add_subcommand("convert", "Convert the design of an exchange file into a Hangarix project.");
  convert->add_option("EXCHANGE", options->exchangePath, "the exchange file (kwplugin.kwc)")->required();
  convert
      ->add_option("--output-dir", options->outputDir,
                   "the directory that receives the project; created with its parents when missing")
      ->required()
      ->check([](const std::string& dir) {
        return dir.empty() ? std::string("must not be empty") : std::string();
      });
  convert->add_option("--project", options->projectName, "the project's file name, without .hxa")->required();
  CLI::Option* aircraft = convert->add_option("--aircraft", options->aircraftName,
                                              "the aircraft's name (default: the project name)");
  convert->add_flag("--quiet", options->quiet, "print only warnings and errors");
  convert->add_flag("--preview", options->preview,
                    "also write NAME.svg, a picture of the parts, beside the project");
  convert->add_flag("--glb", options->glb,
                    "also write NAME.glb, a 3-D model of the parts, beside the project");
  convert->footer(
      "Example: kwc2hx convert PlugIns/kwplugin.kwc --output-dir out/glider --project glider --aircraft "
      "\"Glider "
      "Mk 2\"");
  convert->callback([options, aircraft, &exitCode] {
    if (aircraft->count() == 0) options->aircraftName = options->projectName;
    RunConvert(*options);
    exitCode = 0;
  });
}

}  // namespace kwc2hx
