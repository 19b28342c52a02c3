/*
 * Registers the subcommand that draws a design as an SVG picture. The parser fills a shared
 * PreviewOptions; the callback loads the design, plans it, settles the title and then writes the
 * picture either to standard output or, through WriteOneFile, to a file. Messages go to standard
 * error in both cases, so the picture can be piped. A failure leaves as an exception before the
 * exit code is set to 0.
 */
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
#include "cli/UserText.h"
#include "files/FileSystem.h"
#include "files/OutputTransaction.h"
#include "files/StopRequest.h"
#include "files/StopSignals.h"
#include "files/WriteError.h"
#include "preview/PreviewSvg.h"
#include "texts/TextId.h"
#include "writer/ProjectPlan.h"

namespace kwc2hx {
namespace {

// Held by a shared_ptr, since the parser writes into it and the callback reads it after
// AddPreviewCommand has returned.
struct PreviewOptions {
  std::string exchangePath;
  std::string outputPath;
  // The default is shown in the help through capture_default_str, so it should stay within
  // kMinPreviewSize and kMaxPreviewSize.
  int sizePx = 1200;
  std::string title;
};

}  // namespace

void AddPreviewCommand(CLI::App& app, int& exitCode) {
  auto options = std::make_shared<PreviewOptions>();
  CLI::App* preview = app.add_subcommand("preview", Said(Message("IDS_HELP_PREVIEW_COMMAND"_text)));
  preview->add_option("EXCHANGE", options->exchangePath, Said(Message("IDS_HELP_EXCHANGE"_text)))->required();
  preview->add_option("-o,--output", options->outputPath, Said(Message("IDS_HELP_PICTURE_OUTPUT"_text)))
      ->required()
      ->check(OutputFileEndingIn({".svg"}));
  // The size is passed through `transform` because WholeNumberFrom rewrites the text; a `check`
  // would drop the rewriting. "+500" thus reaches sizePx as "500".
  preview
      ->add_option("--size", options->sizePx,
                   Said(Message("IDS_HELP_SIZE"_text,
                                {std::to_string(kMinPreviewSize), std::to_string(kMaxPreviewSize)})))
      ->capture_default_str()
      ->transform(WholeNumberFrom(kMinPreviewSize, kMaxPreviewSize, "IDS_RANGE_OF_PIXELS"_text));
  // Kept so that the callback can ask whether the option was given. The app owns the option, so
  // the plain pointer stays valid as long as the app does.
  CLI::Option* title = preview->add_option("--title", options->title, Said(Message("IDS_HELP_TITLE"_text)));
  preview->footer(Said(Message("IDS_HELP_PREVIEW_EXAMPLE"_text)));
  preview->callback([options, title, &exitCode] {
    DesignDocument document;
    SceneSettings scene;
    LoadDesign(options->exchangePath, document, scene, kMaxProjectParts);
    const ProjectPlan plan(document);
    // Counts uses of the option instead of testing for an empty text, so a title given as empty is
    // respected and not replaced by the file's name.
    const std::string heading = title->count() > 0 ? options->title : ExchangeTitle(options->exchangePath);
    if (options->outputPath == kStandardStream) {
      // There is no old file to protect here, so neither a folder nor a transaction is needed.
      WriteStandardOutput(RenderPreviewSvg(plan, options->sizePx, heading), "IDS_PICTURE_NOT_WRITTEN"_text);
      if (plan.PartsLeftOut() > 0)
        std::cerr << Said(Message("IDS_CLI_WARNING"_text, {plan.PartsLeftOutWarning()})) << '\n';
      exitCode = 0;
      return;
    }
    // A missing folder is created, as convert creates its output directory.
    CreateFoldersFor(options->outputPath);
    // The lambda below writes through the sink that WriteOneFile gives it, while `files` is the
    // file system that call works on; it has to outlive the call.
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
      // The callback lets out CommandError and its like, not the errors of the file layer.
      throw CommandError(e.Said());
    } catch (const Interrupted&) {
      throw StoppedError(Message("IDS_INTERRUPTED_NOT_CHANGED"_text, {options->outputPath}));
    }
    // These are gathered during the write and said once it has succeeded.
    for (const Message& note : notes) std::cerr << Said(Message("IDS_CLI_WARNING"_text, {note})) << '\n';
    // A note, not a result: standard output stays free for what is asked for ("-o -").
    const Message wrote =
        plan.PartsLeftOut() > 0
            ? Message("IDS_WROTE_FIRST_PARTS"_text, {options->outputPath, std::to_string(plan.Parts().size()),
                                                     std::to_string(plan.PartsInDesign())})
            : Message("IDS_WROTE"_text, {options->outputPath});
    // When parts were left out, the closing line itself gives the number drawn and the number in
    // the design, which takes the place of the separate warning used for standard output.
    std::cerr << Said(wrote) << '\n';
    exitCode = 0;
  });
}

}  // namespace kwc2hx
