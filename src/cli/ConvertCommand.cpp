#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "cli/CommandError.h"
#include "cli/Commands.h"
#include "cli/CreateFolders.h"
#include "cli/LoadDesign.h"
#include "conversion/Conversion.h"
#include "conversion/PlannedDesign.h"
#include "conversion/SettingsError.h"
#include "conversion/TypedOutput.h"
#include "export/ModelFormat.h"
#include "files/FileSystem.h"
#include "files/StopRequest.h"
#include "files/StopSignals.h"
#include "files/WriteError.h"
#include "preview/PreviewSvg.h"
#include "shell/TextProgressBar.h"
#include "texts/CompiledTexts.h"
#include "writer/ProjectPlan.h"
#include "writer/ProjectWriter.h"

namespace kwc2hx {

namespace {

constexpr int kPreviewWidthPx = 1200;

struct ConvertOptions {
  std::string exchangePath;
  std::string outputDir;
  std::string projectName;
  std::string aircraftName;
  std::string hangarixDir;
  bool quiet = false;
  bool preview = false;
  bool glb = false;
  bool allParts = false;
};

// A text of the command line that the settings cannot take, named by its option.
UsageError SettingsUsageError(const SettingsError& e) {
  if (e.WhatKind() == SettingsError::Kind::kNotAFileName) return UsageError(e.what());
  const char* option = "--output-dir";
  switch (e.WhichField()) {
    case SettingsError::Field::kProjectName:
      option = "--project";
      break;
    case SettingsError::Field::kAircraftName:
      option = "--aircraft";
      break;
    case SettingsError::Field::kHangarixDirectory:
      option = "--hangarix-dir";
      break;
    case SettingsError::Field::kOutputDirectory:
      break;
  }
  return UsageError(std::string(option) + ": " + e.what());
}

// The picture and the model beside the project, as --preview and --glb ask for them: written in the same
// transaction as the project, all of them or none, from the plan the project is written from.
std::vector<FileBeside> FilesBeside(const ConvertOptions& options, const OutputSettings& settings,
                                    const ProjectPlan& plan) {
  std::vector<FileBeside> beside;
  if (options.preview) {
    const std::string title = ExchangeTitle(options.exchangePath);
    beside.push_back({settings.projectName + ".svg", [&plan, title](FileSink& sink, const std::string& path) {
                        WritePreviewSvg(plan, kPreviewWidthPx, path, sink, title);
                      }});
  }
  if (options.glb) {
    const ModelFormat& glb = ModelFormatNamed("glb");
    beside.push_back({settings.projectName + glb.extension,
                      [&plan, format = &glb](FileSink& sink, const std::string& path) {
                        WriteModel(*format, plan, 1.0, path, sink);
                      }});
  }
  return beside;
}

// "NAME.hxa" (any letter case) names the project NAME, as the file it becomes; other dots stay.
std::string ProjectNameFrom(const std::string& typed) {
  constexpr std::string_view kExtension = ".hxa";
  if (typed.size() < kExtension.size()) return typed;
  const std::string_view end = std::string_view(typed).substr(typed.size() - kExtension.size());
  for (std::size_t i = 0; i < kExtension.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(end[i])) != kExtension[i]) return typed;
  }
  return typed.substr(0, typed.size() - kExtension.size());
}

// Off a terminal no bar is drawn, but a wait for another run is said on stderr all the same.
class NoticesOnly : public ProgressDisplay {
 public:
  explicit NoticesOnly(bool quiet) : quiet_(quiet) {}
  void Notice(const Message& text) override {
    if (!quiet_) std::fprintf(stderr, "kwc2hx: %s\n", EnglishText(text).c_str());
  }

 private:
  bool quiet_;
};

void RunConvert(const ConvertOptions& options) {
  SceneSettings scene;
  // What the command line asks for is checked first, then the whole design is read before anything is
  // created, so that a bad input leaves no trace.
  OutputSettings settings;
  try {
    settings = OutputSettingsFrom(TypedOutput{.outputDirectory = options.outputDir,
                                              .projectName = options.projectName,
                                              .aircraftName = options.aircraftName,
                                              .hangarixDirectory = options.hangarixDir});
  } catch (const SettingsError& e) {
    throw SettingsUsageError(e);
  }

  // From here on Ctrl-C stops the run where the directory is whole; one during the reading, once the
  // design is read, before anything is made.
  const StopSignals stopSignals;
  PlannedDesign design = LoadPlannedDesign(options.exchangePath, scene, options.allParts);
  if (StopRequested())
    throw StoppedError("interrupted; nothing in " + settings.outputDirectory + " was changed");

  CreateFolders(options.outputDir, "the output directory");

  std::unique_ptr<FileSystem> files = MakePlatformFileSystem();
  std::unique_ptr<ProgressDisplay> progress;
  if (!options.quiet && ::isatty(STDERR_FILENO)) {
    // The command line's face of the "Processing..." window: one bar on stderr, redrawn per part and
    // erased at the end, where the summary takes its line.
    progress = std::make_unique<TextProgressBar>(
        stderr, TextProgressBar::Style{.label = "writing files",
                                       .ending = TextProgressBar::Ending::kErase,
                                       .drawOnOpen = false,
                                       .emptyRangeIsFull = true});
  } else {
    progress = std::make_unique<NoticesOnly>(options.quiet);
  }

  std::string previewPath;
  std::string glbPath;
  if (options.preview)
    previewPath = settings.outputDirectory + files->Names().FileName(settings.projectName + ".svg");
  if (options.glb)
    glbPath = settings.outputDirectory + files->Names().FileName(settings.projectName + ".glb");

  ConversionResult result;
  try {
    result = Convert({settings, design, *files, *progress,
                      [&](const ProjectPlan& plan) { return FilesBeside(options, settings, plan); }});
  } catch (const WriteError& e) {
    throw CommandError(e.what());
  } catch (const Interrupted&) {
    throw StoppedError("interrupted; nothing in " + settings.outputDirectory + " was changed");
  }
  const std::vector<Message>& warnings = result.warnings;
  const WriteSummary& summary = result.summary;
  for (const Message& warning : warnings)
    std::fprintf(stderr, "kwc2hx: warning: %s\n", EnglishText(warning).c_str());

  // A stop asked for after the commit point lets the run finish: the project is whole, and the exit
  // status says the run was interrupted.
  const auto stoppedAfterCommit = [&] {
    if (StopRequested())
      throw StoppedError("interrupted after the new project was put in place in " + settings.outputDirectory +
                         "; it is whole");
  };
  if (options.quiet) {
    stoppedAfterCommit();
    return;
  }
  const int parts = summary.partsWritten;
  const int polygons = summary.polygonsWritten;
  const int fileCount = summary.filesWritten;
  std::cout << "converted " << parts << (parts == 1 ? " part, " : " parts, ") << polygons
            << (polygons == 1 ? " polygon: " : " polygons: ") << fileCount
            << (fileCount == 1 ? " file" : " files") << " written, project " << summary.projectPath;
  if (!previewPath.empty()) std::cout << ", preview " << previewPath;
  if (!glbPath.empty()) std::cout << ", model " << glbPath;
  std::cout << '\n';
  std::cout.flush();
  if (!std::cout) throw CommandError("cannot write the summary to standard output");
  stoppedAfterCommit();
}

}  // namespace

void AddConvertCommand(CLI::App& app, int& exitCode) {
  auto options = std::make_shared<ConvertOptions>();
  CLI::App* convert =
      app.add_subcommand("convert", "Convert the design of an exchange file into a Hangarix project.");
  convert
      ->add_option("EXCHANGE", options->exchangePath,
                   "the exchange file (kwplugin.kwc; - for standard input)")
      ->required();
  convert
      ->add_option("-o,--output-dir", options->outputDir,
                   "the directory that receives the project; created with its parents when missing")
      ->required()
      ->check([](const std::string& dir) {
        return dir.empty() ? std::string("must not be empty") : std::string();
      });
  convert
      ->add_option("--project", options->projectName, "the project's file name (NAME.hxa is taken as NAME)")
      ->required();
  CLI::Option* aircraft = convert->add_option("--aircraft", options->aircraftName,
                                              "the aircraft's name (default: the project name)");
  convert->add_option("--hangarix-dir", options->hangarixDir,
                      "the directory as Hangarix will see it, for the project file's first line (e.g. "
                      "C:\\Projects\\; default: the output directory)");
  convert->add_flag("--quiet", options->quiet, "print only warnings and errors");
  convert->add_flag("--preview", options->preview,
                    "also write NAME.svg, a picture of the parts, beside the project");
  convert->add_flag("--glb", options->glb,
                    "also write NAME.glb, a 3-D model of the parts, beside the project");
  convert->add_flag("--all-parts", options->allParts,
                    "write every part: parts 31-60 go into the project NAME-2, 61-90 into NAME-3, ... "
                    "(a Hangarix project holds 30), all in the one conversion");
  convert->footer(
      "Example: kwc2hx convert PlugIns/kwplugin.kwc --output-dir out/glider --project glider --aircraft "
      "\"Glider "
      "Mk 2\"");
  convert->callback([options, aircraft, &exitCode] {
    options->projectName = ProjectNameFrom(options->projectName);
    if (aircraft->count() == 0) options->aircraftName = options->projectName;
    RunConvert(*options);
    exitCode = 0;
  });
}

}  // namespace kwc2hx
