#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>

#include "cli/CommandError.h"
#include "cli/Commands.h"
#include "cli/CreateFolders.h"
#include "cli/LoadDesign.h"
#include "cli/OptionChecks.h"
#include "cli/StandardOutput.h"
#include "files/FileSystem.h"
#include "files/OutputTransaction.h"
#include "files/StopRequest.h"
#include "files/StopSignals.h"
#include "files/WriteError.h"
#include "preview/PreviewSvg.h"
#include "texts/CompiledTexts.h"
#include "writer/ProjectPlan.h"

namespace kwc2hx {
namespace {

struct PreviewOptions {
  std::string exchangePath;
  std::string outputPath;
  int sizePx = 1200;
  std::string title;
};

}  // namespace

void AddPreviewCommand(CLI::App& app, int& exitCode) {
  auto options = std::make_shared<PreviewOptions>();
  CLI::App* preview = app.add_subcommand(
      "preview", "Draw the parts that go into the project as an SVG picture, from three sides.");
  preview
      ->add_option("EXCHANGE", options->exchangePath,
                   "the exchange file (kwplugin.kwc; - for standard input)")
      ->required();
  preview
      ->add_option("-o,--output", options->outputPath,
                   "the picture to write: FILE.svg, a name without an extension (taken as it is), or - for "
                   "standard output")
      ->required()
      ->check(OutputFileEndingIn({".svg"}));
  preview
      ->add_option("--size", options->sizePx,
                   "the picture's width in pixels, " + std::to_string(kMinPreviewSize) + " to " +
                       std::to_string(kMaxPreviewSize))
      ->capture_default_str()
      ->transform(WholeNumberFrom(kMinPreviewSize, kMaxPreviewSize, "pixels"));
  CLI::Option* title = preview->add_option("--title", options->title,
                                           "the picture's title (default: the exchange file's name)");
  preview->footer("Example: kwc2hx preview PlugIns/kwplugin.kwc -o design.svg");
  preview->callback([options, title, &exitCode] {
    DesignDocument document;
    SceneSettings scene;
    LoadDesign(options->exchangePath, document, scene, kMaxProjectParts);
    const ProjectPlan plan(document);
    const std::string heading = title->count() > 0 ? options->title : ExchangeTitle(options->exchangePath);
    if (options->outputPath == kStandardStream) {
      WriteStandardOutput(RenderPreviewSvg(plan, options->sizePx, heading), "the picture");
      if (plan.PartsLeftOut() > 0)
        std::cerr << "kwc2hx: warning: " << EnglishText(plan.PartsLeftOutWarning()) << '\n';
      exitCode = 0;
      return;
    }
    // A missing folder is created, as convert creates its output directory.
    CreateFoldersFor(options->outputPath);
    const std::unique_ptr<FileSystem> files = MakePlatformFileSystem();
    const StopSignals stopSignals;
    std::vector<Message> notes;
    try {
      // The picture replaces an old one whole, or leaves it.
      WriteOneFile(
          options->outputPath, *files,
          [&](FileSink& sink, const std::string& path) {
            WritePreviewSvg(plan, options->sizePx, path, sink, heading);
          },
          notes);
    } catch (const WriteError& e) {
      throw CommandError(e.what());
    } catch (const Interrupted&) {
      throw StoppedError("interrupted; " + options->outputPath + " was not changed");
    }
    for (const Message& note : notes) std::cerr << "kwc2hx: warning: " << EnglishText(note) << '\n';
    // A note, not a result: standard output stays free for what is asked for ("-o -").
    std::cerr << "wrote " << options->outputPath;
    if (plan.PartsLeftOut() > 0) {
      std::cerr << " (the first " << plan.Parts().size() << " of " << plan.PartsInDesign() << " parts)";
    }
    std::cerr << '\n';
    exitCode = 0;
  });
}

}  // namespace kwc2hx
