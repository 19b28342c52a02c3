#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "cli/CommandError.h"
#include "cli/Commands.h"
#include "cli/CreateFolders.h"
#include "cli/LoadDesign.h"
#include "cli/OptionChecks.h"
#include "cli/ShellFaultNote.h"
#include "cli/UserText.h"
#include "conversion/Conversion.h"
#include "conversion/PlannedDesign.h"
#include "conversion/SettingsError.h"
#include "conversion/TypedOutput.h"
#include "export/ModelFormat.h"
#include "files/EndsWithFolded.h"
#include "files/FileSystem.h"
#include "files/StopRequest.h"
#include "files/StopSignals.h"
#include "files/WriteError.h"
#include "preview/PreviewSvg.h"
#include "shell/TextProgressBar.h"
#include "texts/TextId.h"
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
  std::string model;  // a model format's name: NAME.EXT beside the project
  bool allParts = false;
};

// A text of the command line that the settings cannot take, named by its option.
UsageError SettingsUsageError(const SettingsError& e) {
  if (e.WhatKind() == SettingsError::Kind::kNotAFileName) return UsageError(e.Problem());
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
  return UsageError(Message("IDS_OPTION_PROBLEM"_text, {option, e.Problem()}));
}

// The models --glb and --model ask for, each once.
std::vector<const ModelFormat*> ModelsAsked(const ConvertOptions& options) {
  std::vector<const ModelFormat*> models;
  if (options.glb) models.push_back(&ModelFormatNamed("glb"));
  if (!options.model.empty() && (models.empty() || models[0] != &ModelFormatNamed(options.model)))
    models.push_back(&ModelFormatNamed(options.model));
  return models;
}

// The picture and the model beside the project, as --preview and --glb ask for them: written in the same
// transaction as the project, all of them or none, from the plan the project is written from. What a
// slicer could not fill of each model goes into `modelNotes`, one place per model asked for.
std::vector<FileBeside> FilesBeside(const ConvertOptions& options, const OutputSettings& settings,
                                    const ProjectPlan& plan,
                                    std::vector<std::optional<Message>>& modelNotes) {
  std::vector<FileBeside> beside;
  if (options.preview) {
    const std::string title = ExchangeTitle(options.exchangePath);
    beside.push_back({settings.projectName + ".svg", [&plan, title](FileSink& sink, const std::string& path) {
                        WritePreviewSvg(plan, kPreviewWidthPx, path, sink, title);
                      }});
  }
  const std::vector<const ModelFormat*> models = ModelsAsked(options);
  modelNotes.assign(models.size(), std::nullopt);
  for (std::size_t k = 0; k < models.size(); ++k) {
    const ModelFormat* format = models[k];
    std::optional<Message>& note = modelNotes[k];
    beside.push_back({settings.projectName + format->extension,
                      [&plan, format, &note](FileSink& sink, const std::string& path) {
                        note = ShellFaultNote(plan, WriteModel(*format, plan, 1.0, path, sink).shellFaults);
                      }});
  }
  return beside;
}

// "NAME.hxa" (any letter case) names the project NAME, as the file it becomes; other dots stay.
std::string ProjectNameFrom(const std::string& typed) {
  constexpr std::string_view kExtension = ".hxa";
  if (!EndsWithFolded(typed, kExtension)) return typed;
  return typed.substr(0, typed.size() - kExtension.size());
}

// Off a terminal no bar is drawn, but a wait for another run is said on stderr all the same.
class NoticesOnly : public ProgressDisplay {
 public:
  explicit NoticesOnly(bool quiet) : quiet_(quiet) {}
  void Notice(const Message& text) override {
    if (!quiet_) std::fprintf(stderr, "%s\n", Said(Message("IDS_CLI_NOTE"_text, {text})).c_str());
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
  if (!ModelsAsked(options).empty()) {
    if (const std::optional<Message> why = WhyNoModelExport()) throw CommandError(*why);
  }

  // From here on Ctrl-C stops the run where the directory is whole; one during the reading, once the
  // design is read, before anything is made.
  const StopSignals stopSignals;
  PlannedDesign design = LoadPlannedDesign(options.exchangePath, scene, options.allParts);
  if (StopRequested())
    throw StoppedError(Message("IDS_INTERRUPTED_NOTHING_CHANGED"_text, {settings.outputDirectory}));

  CreateFolders(options.outputDir, "IDS_CANNOT_CREATE_OUTPUT_DIRECTORY"_text);

  std::unique_ptr<FileSystem> files = MakePlatformFileSystem();
  std::unique_ptr<ProgressDisplay> progress;
  if (!options.quiet && ::isatty(STDERR_FILENO)) {
    // The command line's face of the "Processing..." window: one bar on stderr, redrawn per part and
    // erased at the end, where the summary takes its line.
    progress = std::make_unique<TextProgressBar>(
        stderr, TextProgressBar::Style{.label = Said(Message("IDS_WRITING_FILES"_text)),
                                       .ending = TextProgressBar::Ending::kErase,
                                       .drawOnOpen = false,
                                       .emptyRangeIsFull = true});
  } else {
    progress = std::make_unique<NoticesOnly>(options.quiet);
  }

  std::string previewPath;
  std::vector<std::string> modelPaths;
  if (options.preview)
    previewPath = settings.outputDirectory + files->Names().FileName(settings.projectName + ".svg");
  for (const ModelFormat* format : ModelsAsked(options)) {
    modelPaths.push_back(settings.outputDirectory +
                         files->Names().FileName(settings.projectName + format->extension));
  }

  ConversionResult result;
  std::vector<std::optional<Message>> modelNotes;
  try {
    result = Convert({settings, design, *files, *progress, [&](const ProjectPlan& plan) {
                        return FilesBeside(options, settings, plan, modelNotes);
                      }});
  } catch (const WriteError& e) {
    throw CommandError(e.Said());
  } catch (const Interrupted&) {
    throw StoppedError(Message("IDS_INTERRUPTED_NOTHING_CHANGED"_text, {settings.outputDirectory}));
  }
  const std::vector<Message>& warnings = result.warnings;
  const WriteSummary& summary = result.summary;
  for (const Message& warning : warnings)
    std::fprintf(stderr, "%s\n", Said(Message("IDS_CLI_WARNING"_text, {warning})).c_str());

  // A stop asked for after the commit point lets the run finish: the project is whole, and the exit
  // status says the run was interrupted.
  const auto stoppedAfterCommit = [&] {
    if (StopRequested())
      throw StoppedError(Message("IDS_INTERRUPTED_AFTER_COMMIT"_text, {settings.outputDirectory}));
  };
  if (options.quiet) {
    stoppedAfterCommit();
    return;
  }
  for (const std::optional<Message>& note : modelNotes) {
    if (note) std::fprintf(stderr, "%s\n", Said(Message("IDS_CLI_NOTE"_text, {*note})).c_str());
  }
  const auto count = [](int n) { return static_cast<std::uint64_t>(n < 0 ? 0 : n); };
  Message fileCounts = CountOf(count(summary.filesWritten), "IDS_CONVERTED_FILE_WRITTEN"_text,
                               "IDS_CONVERTED_FILES_WRITTEN"_text);
  // The files found already as they would be written were left as they are.
  if (summary.filesUpToDate > 0)
    fileCounts = Message("IDS_WRITTEN_AND_UP_TO_DATE"_text,
                         {fileCounts, CountOf(count(summary.filesUpToDate), "IDS_ONE_FILE_UP_TO_DATE"_text,
                                              "IDS_FILES_UP_TO_DATE"_text)});
  Message said("IDS_CONVERTED"_text,
               {CountOf(count(summary.partsWritten), "IDS_ONE_PART"_text, "IDS_PARTS"_text),
                CountOf(count(summary.polygonsWritten), "IDS_ONE_POLYGON"_text, "IDS_POLYGONS"_text),
                fileCounts, summary.projectPath});
  if (!previewPath.empty()) said = Message("IDS_WITH_PREVIEW"_text, {said, previewPath});
  for (const std::string& modelPath : modelPaths) said = Message("IDS_WITH_MODEL"_text, {said, modelPath});
  std::cout << Said(said) << '\n';
  std::cout.flush();
  if (!std::cout) throw CommandError(Message("IDS_SUMMARY_NOT_WRITTEN"_text));
  stoppedAfterCommit();
}

}  // namespace

void AddConvertCommand(CLI::App& app, int& exitCode) {
  auto options = std::make_shared<ConvertOptions>();
  CLI::App* convert = app.add_subcommand("convert", Said(Message("IDS_HELP_CONVERT"_text)));
  convert->add_option("EXCHANGE", options->exchangePath, Said(Message("IDS_HELP_EXCHANGE"_text)))->required();
  convert->add_option("-o,--output-dir", options->outputDir, Said(Message("IDS_HELP_OUTPUT_DIR"_text)))
      ->required()
      ->check([](const std::string& dir) {
        return dir.empty() ? Said(Message("IDS_MUST_NOT_BE_EMPTY"_text)) : std::string();
      });
  convert->add_option("--project", options->projectName, Said(Message("IDS_HELP_PROJECT"_text)))->required();
  CLI::Option* aircraft =
      convert->add_option("--aircraft", options->aircraftName, Said(Message("IDS_HELP_AIRCRAFT"_text)));
  convert->add_option("--hangarix-dir", options->hangarixDir, Said(Message("IDS_HELP_HANGARIX_DIR"_text)));
  convert->add_flag("--quiet", options->quiet, Said(Message("IDS_HELP_QUIET"_text)));
  convert->add_flag("--preview", options->preview, Said(Message("IDS_HELP_PREVIEW"_text)));
  convert->add_flag("--glb", options->glb, Said(Message("IDS_HELP_GLB"_text)));
  convert->add_option("--model", options->model, Said(Message("IDS_HELP_MODEL"_text)))
      ->check(ModelFormatName());
  convert->add_flag("--all-parts", options->allParts, Said(Message("IDS_HELP_ALL_PARTS"_text)));
  convert->footer(Said(Message("IDS_HELP_CONVERT_EXAMPLE"_text)));
  convert->callback([options, aircraft, &exitCode] {
    options->projectName = ProjectNameFrom(options->projectName);
    if (aircraft->count() == 0) options->aircraftName = options->projectName;
    RunConvert(*options);
    exitCode = 0;
  });
}

}  // namespace kwc2hx
