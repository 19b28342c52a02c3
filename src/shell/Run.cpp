#include "shell/Run.h"

#include <cstdint>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "conversion/Conversion.h"
#include "conversion/PlannedDesign.h"
#include "conversion/SettingsError.h"
#include "conversion/TypedOutput.h"
#include "exchange/ExchangeError.h"
#include "files/FileSystem.h"
#include "files/StopRequest.h"
#include "files/StopSignals.h"
#include "files/WriteError.h"
#include "shell/ReadErrorText.h"
#include "shell/Texts.h"
#include "shell/resources/resource.h"
#include "writer/OutputSettings.h"
#include "writer/PartNames.h"
#include "writer/ProjectLayout.h"
#include "writer/ProjectPlan.h"

namespace kwc2hx {

namespace {

// The directory as typed or pasted without what cannot be meant: the blanks around it and one pair of
// double quotes around it, as the Explorer's "Copy as path" gives it.
std::string WithoutSurroundings(const std::string& typed) {
  const std::size_t first = typed.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  std::string directory = typed.substr(first, typed.find_last_not_of(" \t") - first + 1);
  if (directory.size() >= 2 && directory.front() == '"' && directory.back() == '"') {
    directory = directory.substr(1, directory.size() - 2);
  }
  return directory;
}

// A name on one line: a pasted line break would split the project file's lines.
std::string OnOneLine(std::string name) {
  for (char& c : name) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return name;
}

// "Create it?" for a missing output directory, which is made with every missing level above it on Yes.
// A problem keeps the dialog open on the directory: No makes nothing, and a failure says why.
std::optional<DialogProblem> EnsureOutputDirectory(Platform& platform, const std::string& directory) {
  if (platform.DirectoryExists(directory)) return std::nullopt;
  const UserLanguage language = platform.Language();
  if (!platform.AskYesNo(Say(Message("IDS_DOES_NOT_EXIST_CREATE"_text, {directory}), language)))
    return DialogProblem{DialogField::kOutputDirectory, ""};
  if (std::optional<std::string> reason = platform.MakeDirectories(directory)) {
    // The system's reason ends its sentence, or not; the text ends it once.
    if (reason->ends_with('.')) reason->pop_back();
    return DialogProblem{DialogField::kOutputDirectory,
                         Say(Message("IDS_COULD_NOT_BE_CREATED"_text, {directory, *reason}), language)};
  }
  return std::nullopt;
}

// The dialog's line on what the design holds, so that the user knows what is about to be converted.
std::string DesignLine(const PlannedDesign& design, UserLanguage language) {
  switch (design.Loaded().status) {
    case LoadStatus::kLoaded:
      break;
    case LoadStatus::kWrongMagic:
      return LoadText("IDS_DESIGN_NOT_EXCHANGE"_text, language);
    case LoadStatus::kCannotOpen:
      return LoadText("IDS_DESIGN_NONE"_text, language);
  }
  const ProjectPlan& plan = design.Plan();
  if (plan.PartsInDesign() > static_cast<std::size_t>(kMaxProjectParts))
    return Say(Message("IDS_TOO_MANY_PARTS"_text, {std::to_string(plan.PartsInDesign())}), language);
  return Say(Message("IDS_PARTS_AND_POLYGONS"_text,
                     {CountOf(plan.PartsInDesign(), "IDS_ONE_PART"_text, "IDS_PARTS"_text),
                      CountOf(plan.PolygonCount(), "IDS_ONE_POLYGON"_text, "IDS_POLYGONS"_text)}),
             language);
}

// The writer's note on where the parts beyond the 30th went: news of what the user asked for, which the
// report of the finished run gives, not a warning.
bool IsFurtherProjectsNote(const Message& warning) {
  const TextId id = warning.Id();
  return id == "IDS_FURTHER_PROJECT_NOTE"_text || id == "IDS_TWO_FURTHER_PROJECTS_NOTE"_text ||
         id == "IDS_FURTHER_PROJECTS_NOTE"_text;
}

// All of the writer's warnings in one message, one line each; empty without any.
std::string WarningsMessage(const std::vector<Message>& warnings, UserLanguage language) {
  std::string text;
  for (const Message& warning : warnings) {
    if (!IsFurtherProjectsNote(warning)) text += "\n- " + Say(warning, language);
  }
  return text.empty() ? text : LoadText("IDS_WRITTEN_WITH_WARNINGS"_text, language) + text;
}

// The file name of `path`, after its last separator.
std::string FileNameOf(const std::string& path, char separator) {
  return path.substr(path.find_last_of(separator) + 1);
}

// A count of the summary's as CountOf takes it.
std::uint64_t Count(int n) {
  return static_cast<std::uint64_t>(n < 0 ? 0 : n);
}

// Where the project went and what it holds, then where the parts beyond the 30th went.
DoneReport DoneReportOf(const ConversionResult& result, const OutputSettings& settings, Platform& platform) {
  const UserLanguage language = platform.Language();
  const WriteSummary& summary = result.summary;
  DoneReport report;
  report.folder = settings.outputDirectory;
  report.lines.push_back(Say(Message("IDS_DONE_WRITTEN"_text, {summary.projectPath}), language));
  // The files written, and those that were the same already and stayed as they were.
  Message files = CountOf(Count(summary.filesWritten), "IDS_CONVERTED_FILE_WRITTEN"_text,
                          "IDS_CONVERTED_FILES_WRITTEN"_text);
  if (summary.filesUpToDate > 0) {
    files = Message("IDS_WRITTEN_AND_UP_TO_DATE"_text,
                    {files, CountOf(Count(summary.filesUpToDate), "IDS_ONE_FILE_UP_TO_DATE"_text,
                                    "IDS_FILES_UP_TO_DATE"_text)});
  }
  report.lines.push_back(
      Say(Message("IDS_DONE_COUNTS"_text,
                  {CountOf(Count(summary.partsWritten), "IDS_ONE_PART"_text, "IDS_PARTS"_text), files}),
          language));
  const std::vector<std::string>& further = summary.furtherProjectPaths;
  if (!further.empty()) {
    std::vector<Message> names;
    for (const std::string& path : further) names.emplace_back(FileNameOf(path, platform.PathSeparator()));
    const std::string first = std::to_string(kMaxProjectParts + 1);
    const std::string last = std::to_string(summary.partsWritten);
    report.lines.push_back(
        Say(further.size() == 1
                ? Message("IDS_DONE_FURTHER_PROJECT"_text, {first, last, names.front()})
                : Message("IDS_DONE_FURTHER_PROJECTS"_text,
                          {first, last, std::to_string(further.size()), ListOf(std::move(names))}),
            language));
  }
  report.warnings = WarningsMessage(result.warnings, language);
  return report;
}

// The path of the project file of `settings`' name in its output directory, as the directory's entry
// spells it, when there is one. Names are compared as Windows compares them, on every system, so that
// "MUSTANG.HXA" is found for "Mustang" on Linux too.
std::optional<std::string> ExistingProjectFile(FileSystem& files, const OutputSettings& settings) {
  const std::string wanted = FoldWindowsCase(ProjectLayout::ProjectFileName(settings.projectName));
  for (const std::string& entry : files.List(settings.outputDirectory)) {
    const std::optional<std::string> text = files.Names().NameText(entry);
    if (text && FoldWindowsCase(*text) == wanted) return settings.outputDirectory + entry;
  }
  return std::nullopt;
}

// Tells the user why the run stopped; a failure to tell is swallowed, the host must go on.
void Report(Platform& platform, const std::string& text, MessageKind kind = MessageKind::kError) noexcept {
  try {
    platform.ShowMessage(text, kind);
  } catch (...) {
  }
}

// The dialog's field a text the settings cannot take came from, for its message and the focus.
DialogField FieldOf(SettingsError::Field field) {
  switch (field) {
    case SettingsError::Field::kProjectName:
      return DialogField::kProjectName;
    case SettingsError::Field::kAircraftName:
      return DialogField::kAircraftName;
    case SettingsError::Field::kOutputDirectory:
    case SettingsError::Field::kHangarixDirectory:
      break;
  }
  return DialogField::kOutputDirectory;
}

// The sentence on a field's text that the project cannot take.
TextId RefusedText(DialogField field) {
  switch (field) {
    case DialogField::kProjectName:
      return "IDS_PROJECT_NAME_REFUSED"_text;
    case DialogField::kAircraftName:
      return "IDS_AIRCRAFT_NAME_REFUSED"_text;
    case DialogField::kOutputDirectory:
      break;
  }
  return "IDS_OUTPUT_DIRECTORY_REFUSED"_text;
}

// The settings of the typed texts, or why the dialog must stay open; the output directory is made
// if the user wants it.
std::optional<DialogProblem> CheckTexts(Platform& platform, const DialogTexts& texts,
                                        std::optional<OutputSettings>& accepted) {
  accepted.reset();
  TypedOutput typed;
  typed.outputDirectory = WithoutSurroundings(texts.outputDirectory);
  typed.projectName = OnOneLine(texts.projectName);
  typed.aircraftName = OnOneLine(texts.aircraftName);
  OutputSettings settings;
  try {
    settings = OutputSettingsFrom(
        typed, [&platform](const std::string& path) { return platform.AbsolutePath(path); },
        platform.PathSeparator());
  } catch (const SettingsError& e) {
    const DialogField field = FieldOf(e.WhichField());
    // A name that is no plain file name would write somewhere else than meant, or nowhere.
    if (e.WhatKind() == SettingsError::Kind::kNotAFileName) {
      return DialogProblem{field, Say(e.Problem(), platform.Language()) + "."};
    }
    return DialogProblem{field, Say(Message(RefusedText(field), {e.Problem()}), platform.Language())};
  }
  if (std::optional<DialogProblem> problem = EnsureOutputDirectory(platform, settings.outputDirectory))
    return problem;
  accepted = std::move(settings);
  return std::nullopt;
}

void RunOnce(Platform& platform, ModuleState& state) {
  const UserLanguage language = platform.Language();
  // The design is read before anything is asked: a file that cannot be read ends the run before the
  // user has typed or made anything for it.
  const std::string exchangePath =
      platform.GetApplicationPath() + "PlugIns" + platform.PathSeparator() + kExchangeFileName;
  // A missing exchange file is the host's way of handing over no design. One that is there but cannot
  // be opened (locked, no permission) holds a design all the same, which the run cannot convert.
  PlannedDesign design = LoadPlan(exchangePath, state.scene);
  const LoadResult& loaded = design.Loaded();
  if (loaded.status == LoadStatus::kCannotOpen && platform.FileExists(exchangePath)) {
    Report(platform, Say(Message("IDS_CANNOT_OPEN_EXCHANGE"_text, {exchangePath, loaded.reason}), language));
    return;
  }
  if (loaded.status == LoadStatus::kWrongMagic)
    platform.ShowMessage(LoadText("IDS_INVALID_FILE_FORMAT"_text, language), MessageKind::kWarning);

  // Parts beyond the 30th go into further projects only when the user asks for them.
  const std::size_t parts = loaded.status == LoadStatus::kLoaded ? design.Plan().PartsInDesign() : 0;
  std::string furtherProjects;
  if (parts > static_cast<std::size_t>(kMaxProjectParts)) {
    const bool one = parts == static_cast<std::size_t>(kMaxProjectParts) + 1;
    furtherProjects = Say(Message(one ? "IDS_WRITE_FURTHER_PROJECT"_text : "IDS_WRITE_FURTHER_PROJECTS"_text,
                                  {std::to_string(parts)}),
                          language);
  }
  std::optional<OutputSettings> accepted;
  const std::optional<DialogTexts> texts = platform.AskOutputSettings(
      DesignLine(design, language), furtherProjects,
      [&platform, &accepted](const DialogTexts& typed) { return CheckTexts(platform, typed, accepted); });
  if (!texts) return;
  // A dialog that ended on OK without its texts taken has nothing the run could write to.
  if (!accepted) {
    platform.ShowMessage(LoadText("IDS_CANNOT_CONTINUE"_text, language), MessageKind::kWarning);
    return;
  }
  state.output = *accepted;

  // Without a design the project would have no parts: it may go where there is none yet, but it must
  // not take the place of one the user has, with all its part files.
  if (loaded.status != LoadStatus::kLoaded) {
    if (const std::optional<std::string> existing = ExistingProjectFile(platform.Files(), state.output)) {
      platform.ShowMessage(Say(Message("IDS_NO_DESIGN_HANDED_OVER"_text, {*existing}), language),
                           MessageKind::kWarning);
      return;
    }
  }

  // Every part is held only now that it is asked for: the design is read again, whole.
  const bool allParts = !furtherProjects.empty() && texts->furtherProjects;
  if (allParts) design = LoadPlan(exchangePath, state.scene, true);
  const ConversionResult result = Convert({state.output, design, platform.Files(), platform.Progress()});
  platform.ShowDone(DoneReportOf(result, state.output, platform));
}

}  // namespace

int RunConversion(Platform& platform, ModuleState& state) {
  const UserLanguage language = platform.Language();
  try {
    // Ctrl-C on the terminal face stops the run where the directory is whole; the host's own handlers
    // come back afterwards.
    ClearStopRequest();
    const StopSignals stopSignals;
    try {
      RunOnce(platform, state);
    } catch (const Interrupted&) {
      // Stopped as the user asked, with nothing changed: news, not a failure.
      Report(platform, Say(Message("IDS_CONVERSION_STOPPED"_text, {state.output.outputDirectory}), language),
             MessageKind::kInformation);
    }
    if (StopRequested()) ClearStopRequest();
  } catch (const ExchangeError& e) {
    Report(platform, Say(Message("IDS_DESIGN_NOT_READ"_text, {ReadErrorText(e, language)}), language));
  } catch (const WriteError& e) {
    Report(platform, Say(Message("IDS_PROJECT_NOT_WRITTEN"_text, {e.Said()}), language));
  } catch (const std::bad_alloc&) {
    Report(platform, LoadText("IDS_OUT_OF_MEMORY"_text, language));
  } catch (const std::exception& e) {
    Report(platform, Say(Message("IDS_PLUGIN_STOPPED"_text, {e.what()}), language));
  } catch (...) {
    Report(platform, LoadText("IDS_UNEXPECTED_ERROR"_text, language));
  }
  return kPluginResult;
}

}  // namespace kwc2hx
