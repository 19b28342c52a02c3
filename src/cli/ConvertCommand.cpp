#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "cli/CommandError.h"
#include "cli/Commands.h"
#include "cli/CreateFolders.h"
#include "cli/LoadDesign.h"
#include "exchange/Windows1252.h"
#include "export/ModelFormat.h"
#include "files/FileSystem.h"
#include "files/StopRequest.h"
#include "files/StopSignals.h"
#include "files/WriteError.h"
#include "preview/PreviewSvg.h"
#include "shell/TextProgressBar.h"
#include "writer/ProjectName.h"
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
};

// A text of the command line as the project files hold texts: Windows-1252. Linux hands it over in the
// locale's UTF-8; Windows in its own code page, which is that one for the programs our users run.
std::string ProjectText(const std::string& given, const char* option) {
#ifdef _WIN32
  (void)option;
  return given;
#else
  std::string text, problem;
  if (!Utf8ToWindows1252(given, text, problem)) throw UsageError(std::string(option) + ": " + problem);
  return text;
#endif
}

// The directory for line 1 of the project file, ending in a separator as Hangarix expects one.
std::string HangarixDirectoryText(std::string text) {
  if (!text.ends_with('\\') && !text.ends_with('/')) text += '\\';
  return text;
}

// DIR made absolute, as the project file's line 1 and every file path begin with it; on Windows in its
// own form, with '\\' between the folders.
std::string OutputDirectoryText(const std::string& dir) {
  std::filesystem::path path = std::filesystem::absolute(std::filesystem::path(dir));
  std::string text = path.make_preferred().string();
  constexpr char kSeparator = std::filesystem::path::preferred_separator;
  if (!text.ends_with(kSeparator)) text += kSeparator;
  return text;
}

// Off a terminal no bar is drawn, but a wait for another run is said on stderr all the same.
class NoticesOnly : public ProgressDisplay {
 public:
  explicit NoticesOnly(bool quiet) : quiet_(quiet) {}
  void Notice(const std::string& text) override {
    if (!quiet_) std::fprintf(stderr, "kwc2hx: %s\n", text.c_str());
  }

 private:
  bool quiet_;
};

void RunConvert(const ConvertOptions& options) {
  // What the command line asks for is checked first, then the whole design is read before anything is
  // created, so that a bad input leaves no trace.
  OutputSettings settings;
  settings.projectName = ProjectText(options.projectName, "--project");
  if (const std::optional<std::string> problem = ProjectNameProblem(settings.projectName))
    throw UsageError(*problem);
  settings.aircraftName = ProjectText(options.aircraftName, "--aircraft");
  settings.outputDirectory = OutputDirectoryText(options.outputDir);
  settings.hangarixDirectory =
      options.hangarixDir.empty() ? ProjectText(settings.outputDirectory, "--output-dir")
                                  : HangarixDirectoryText(ProjectText(options.hangarixDir, "--hangarix-dir"));

  DesignDocument document;
  SceneSettings scene;
  LoadDesign(options.exchangePath, document, scene, kMaxProjectParts);
  const ProjectPlan plan(document);
  // From here on Ctrl-C stops the run where the directory is whole.
  const StopSignals stopSignals;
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

  // The picture and the model go into the same transaction as the project: all of them or none.
  std::vector<FileBeside> beside;
  std::string previewPath;
  std::string glbPath;
  if (options.preview) {
    previewPath = settings.outputDirectory + files->FileName(settings.projectName + ".svg");
    const std::string title = std::filesystem::path(options.exchangePath).filename().string();
    beside.push_back({settings.projectName + ".svg", [&plan, title](FileSink& sink, const std::string& path) {
                        WritePreviewSvg(plan, kPreviewWidthPx, path, sink, title);
                      }});
  }
  if (options.glb) {
    const ModelFormat& glb = ModelFormatNamed("glb");
    const std::string name = settings.projectName + glb.extension;
    glbPath = settings.outputDirectory + files->FileName(name);
    beside.push_back({name, [&plan, format = &glb](FileSink& sink, const std::string& path) {
                        WriteModel(*format, plan, 1.0, path, sink);
                      }});
  }

  std::vector<std::string> warnings;
  WriteSummary summary;
  try {
    summary = WriteProject(settings, plan, *files, *progress, warnings, beside);
  } catch (const WriteError& e) {
    throw CommandError(e.what());
  } catch (const Interrupted&) {
    throw StoppedError("interrupted; nothing in " + settings.outputDirectory + " was changed");
  }
  for (const std::string& warning : warnings) std::fprintf(stderr, "kwc2hx: warning: %s\n", warning.c_str());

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
  stoppedAfterCommit();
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
  convert->add_option("--hangarix-dir", options->hangarixDir,
                      "the directory as Hangarix will see it, for the project file's first line (e.g. "
                      "C:\\Projects\\; default: the output directory)");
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
