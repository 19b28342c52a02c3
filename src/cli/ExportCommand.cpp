/*
 * Registers the subcommand that turns an exchange file into a 3D model file. Parsing fills a
 * shared ExportOptions; the callback then loads the design, plans it, picks the format and takes
 * one of two ways out: bytes to standard output, or a file written as a whole through
 * WriteOneFile. Both ways end with a summary of the counts, and with notes and warnings, on
 * standard error. Failures leave the callback as exceptions, so the exit code is set to 0 as the
 * last step of each way.
 */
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
#include "cli/ShellFaultNote.h"
#include "cli/StandardOutput.h"
#include "cli/UserText.h"
#include "export/ModelFormat.h"
#include "files/FileSystem.h"
#include "files/OutputTransaction.h"
#include "files/StopRequest.h"
#include "files/StopSignals.h"
#include "files/WriteError.h"
#include "texts/TextId.h"
#include "writer/ProjectPlan.h"

namespace kwc2hx {
namespace {

// Filled by the parser and read by the callback and by the check of -o, which is why it is held by
// a shared_ptr that both capture.
struct ExportOptions {
  std::string exchangePath;
  std::string outputPath;
  std::string formatName;  // empty: the output's extension says it
  double scale = 1.0;
};

// "3 parts, 40 polygons as 96 triangles, 4 colours", and what was left out: the line after "wrote FILE".
Message ModelSummary(const MeshCounts& counts) {
  // Each count picks its own singular or plural text. The sentence so far then becomes the first
  // argument of the next one: with 2 polygons skipped and 1 part unplaced, the text for skipped
  // polygons wraps the counts, and the text for unplaced parts wraps both.
  Message summary("IDS_MODEL_SUMMARY"_text,
                  {CountOf(counts.parts, "IDS_ONE_PART"_text, "IDS_PARTS"_text),
                   CountOf(counts.polygons, "IDS_ONE_POLYGON"_text, "IDS_POLYGONS"_text),
                   CountOf(counts.triangles, "IDS_ONE_TRIANGLE"_text, "IDS_TRIANGLES"_text),
                   CountOf(counts.colors, "IDS_ONE_COLOUR"_text, "IDS_COLOURS"_text)});
  if (counts.polygonsSkipped > 0) {
    summary =
        Message::Counted(counts.polygonsSkipped, "IDS_POLYGON_SKIPPED"_text, "IDS_POLYGONS_SKIPPED"_text,
                         {summary, std::to_string(counts.polygonsSkipped)});
  }
  if (counts.partsUnplaced > 0) {
    summary = Message::Counted(counts.partsUnplaced, "IDS_PART_UNPLACED"_text, "IDS_PARTS_UNPLACED"_text,
                               {summary, std::to_string(counts.partsUnplaced)});
  }
  return summary;
}

// Says nothing when ShellFaultNote finds nothing worth telling.
void SayShellFaults(const ProjectPlan& plan, const std::vector<ShellFault>& faults) {
  if (const std::optional<Message> note = ShellFaultNote(plan, faults))
    std::cerr << Said(Message("IDS_CLI_NOTE"_text, {*note})) << '\n';
}

}  // namespace

void AddExportCommand(CLI::App& app, int& exitCode) {
  auto options = std::make_shared<ExportOptions>();
  CLI::App* command = app.add_subcommand("export", Said(Message("IDS_HELP_EXPORT"_text)));
  command->add_option("EXCHANGE", options->exchangePath, Said(Message("IDS_HELP_EXCHANGE"_text)))->required();
  std::vector<std::string> extensions;
  // Taken from the table of formats, so a format added there is accepted as an ending here too.
  for (const ModelFormat& format : ModelFormats()) extensions.emplace_back(format.extension);
  // Before -o, whose check it lifts: CLI11 takes the options' values in the order they were added.
  command->add_option("--format", options->formatName, Said(Message("IDS_HELP_FORMAT"_text)))
      ->check(ModelFormatName());
  command->add_option("-o,--output", options->outputPath, Said(Message("IDS_HELP_MODEL_OUTPUT"_text)))
      ->required()
      ->check(CLI::Validator(
          [options, byExtension = OutputFileEndingIn(extensions)](std::string& text) {
            // An empty string means accepted. With "--format stl" the name "model.bin" passes;
            // without a format its ending has to be one of the listed ones.
            return options->formatName.empty() ? byExtension(text) : std::string();
          },
          "", ""));
  command->add_option("--scale", options->scale, Said(Message("IDS_HELP_SCALE"_text)))
      ->capture_default_str()
      ->check(NumberAboveZero());
  command->footer(Said(Message("IDS_HELP_EXPORT_EXAMPLE"_text)));
  command->callback([options, &exitCode] {
    // Asked before the input is read, so that an export that cannot be done fails at once.
    if (const std::optional<Message> why = WhyNoModelExport()) throw CommandError(*why);
    DesignDocument document;
    SceneSettings scene;
    // Parts beyond kMaxProjectParts are loaded without their points and polygons, which saves
    // memory.
    LoadDesign(options->exchangePath, document, scene, kMaxProjectParts);
    const ProjectPlan plan(document);
    const ModelFormat& format = options->formatName.empty() ? ModelFormatForPath(options->outputPath)
                                                            : ModelFormatNamed(options->formatName);
    if (options->outputPath == kStandardStream) {
      // The whole model is built before its first byte goes out, so a failure in building it
      // leaves standard output empty.
      const ExportedModel model = format.exportModel(plan, options->scale, "");
      WriteStandardOutput(model.bytes, "IDS_MODEL_NOT_WRITTEN"_text);
      // Formats are compared by address, so ModelFormatNamed has to return the same object each
      // time it is given a name.
      if (&format == &ModelFormatNamed("obj")) {
        std::cerr << Said(Message("IDS_CLI_NOTE"_text, {Message("IDS_NO_MATERIALS_ON_STANDARD_OUTPUT"_text)}))
                  << '\n';
      }
      SayShellFaults(plan, model.shellFaults);
      if (plan.PartsLeftOut() > 0) {
        std::cerr << Said(Message("IDS_CLI_WARNING"_text, {plan.PartsLeftOutWarning()})) << '\n';
      }
      std::cerr << Said(Message("IDS_WROTE_MODEL_TO_STANDARD_OUTPUT"_text, {ModelSummary(model.counts)}))
                << '\n';
      exitCode = 0;
      return;
    }
    // Comes before the transaction, which writes into this folder. A failure here is already a
    // CommandError and needs no translation below.
    CreateFoldersFor(options->outputPath);
    const std::unique_ptr<FileSystem> files = MakePlatformFileSystem();
    // Kept alive by its scope until the callback returns, so it spans the write below.
    const StopSignals stopSignals;
    // Declared outside the try block because the counts and shell faults set inside the writing
    // lambda are reported after it.
    ExportedModel written;
    std::vector<Message> notes;
    try {
      // The model replaces an old one whole, or leaves it.
      WriteOneFile(
          options->outputPath, *files,
          [&](FileSink& sink, const std::string& path) {
            written = WriteModel(format, plan, options->scale, path, sink);
          },
          notes);
    } catch (const WriteError& e) {
      throw CommandError(e.Said());
    } catch (const Interrupted&) {
      // A stop asked for by the user gets an exception type of its own, apart from a failed write,
      // and the message says the output was not changed.
      throw StoppedError(Message("IDS_INTERRUPTED_NOT_CHANGED"_text, {options->outputPath}));
    }
    // Reached after a successful write, so a failed one is not followed by warnings about a model
    // that does not exist.
    if (plan.PartsLeftOut() > 0) {
      std::cerr << Said(Message("IDS_CLI_WARNING"_text, {plan.PartsLeftOutWarning()})) << '\n';
    }
    for (const Message& note : notes) std::cerr << Said(Message("IDS_CLI_WARNING"_text, {note})) << '\n';
    // A note, not a result: standard output stays free for what is asked for ("-o -").
    std::cerr << Said(Message("IDS_WROTE_MODEL"_text, {options->outputPath, ModelSummary(written.counts)}))
              << '\n';
    SayShellFaults(plan, written.shellFaults);
    exitCode = 0;
  });
}

}  // namespace kwc2hx
