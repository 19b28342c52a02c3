#include "writer/ProjectWriter.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <string_view>

#include "exchange/Windows1252.h"
#include "files/Journal.h"
#include "files/Recovery.h"
#include "files/StagingFolder.h"
#include "files/StopRequest.h"
#include "files/WriteError.h"
#include "files/WriteWholeFile.h"
#include "writer/LineFormat.h"
#include "writer/PartFiles.h"
#include "writer/PartNames.h"
#include "writer/ProjectFolder.h"

namespace kwc2hx {

namespace {

constexpr std::size_t kLabelWidth = 40;

// The lines after the data sheet's labels, up to the view settings.
constexpr std::array<std::string_view, 8> kDataSheetTail = {
    "\"Special Instructions:\",\"\"", "\"\",\"\"", "\"\",\"\"", "\"\",0", "\"\",0", "\"\",0", "\"\",0", "0,0",
};

// The sixteen two-line groups of the project file: a triple, then the group's number.
constexpr std::array<std::string_view, 16> kGroupTriples = {
    "20,20,0", "19,59,0", "59,59,0", "59,18,0", "18,18,0", "24,18,0", "21,0,0", "20,0,0",
    "20,0,0",  "60,0,0",  "60,0,0",  "60,0,0",  "20,0,0",  "20,0,0",  "59,0,0", "59,0,0",
};

// Lines 1 to 51: who the project is, the empty data sheet and the fixed view settings.
std::string ProjectHeader(const std::string& projectPath, const std::string& aircraftName) {
  std::string text;
  text.reserve(1600 + 2 * aircraftName.size() + projectPath.size());
  text += '"' + projectPath + "\",\"" + aircraftName + "\", \"99.0\"";
  EndLine(text);
  text += '"' + aircraftName;
  AppendLine(text, "\",\"\"");

  AppendQuotedPadded(text, "Length:", kLabelWidth);
  text += ',';
  AppendQuotedPadded(text, "Notes:", 255);
  EndLine(text);
  for (std::string_view label : {"Span:", "Weight:", "Power:", "Range:"}) {
    AppendQuotedPadded(text, label, kLabelWidth);
    AppendLine(text, ",\"\"");
  }
  AppendQuotedPadded(text, "Date:", kLabelWidth);
  text += ',';
  AppendQuotedPadded(text, "Details:", kLabelWidth);
  EndLine(text);
  text += "-1,";
  AppendQuotedPadded(text, "Designer:", kLabelWidth);
  EndLine(text);

  for (std::string_view line : kDataSheetTail) AppendLine(text, line);
  for (std::size_t k = 0; k < kGroupTriples.size(); ++k) {
    text += kGroupTriples[k];
    EndLine(text);
    text += std::to_string(k);
    EndLine(text);
  }
  AppendLine(text, "\"\",\"\",\"\",\"\"");
  AppendLine(text, "0,\"\"");
  return text;
}

// The ten lines a part contributes to the project file.
std::string PartEntry(const std::string& fileStem, const DesignPoint& position, int sequenceNumber) {
  std::string text = '"' + fileStem;
  AppendLine(text, "\",\"\"");
  for (double value : {position.x, position.z, position.y}) {
    AppendReal(text, value);
    AppendLine(text, ",\"\"");
  }
  AppendLine(text, "-1,\"\"");
  AppendLine(text, "0,\"\"");
  AppendLine(text, "5,\"\"");
  text += "1," + std::to_string(sequenceNumber);
  EndLine(text);
  AppendLine(text, "0,\"\"");
  text += "0,";
  AppendQuotedPadded(text, "None", 200);
  EndLine(text);
  return text;
}

// Closes the progress display however the writing ends.
class ProgressScope {
 public:
  explicit ProgressScope(ProgressDisplay& progress) : progress_(progress) { progress_.Open(); }
  ~ProgressScope() {
    try {
      progress_.Close();
    } catch (...) {
      // Closing a window must not hide the error that ended the writing.
    }
  }
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;

 private:
  ProgressDisplay& progress_;
};

// The stems the parts' files take: the plan's, except where one would write a file the run must leave
// alone (another project's, or one nobody is known to own); such a part moves on to its name's next free
// "_k".
std::vector<std::string> ChooseStems(const ProjectPlan& plan, UniqueStems& stems) {
  std::vector<std::string> chosen(plan.Parts().size());
  std::vector<bool> kept(chosen.size(), false);  // an empty stem is a stem too: a part without a name
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    const PlannedPart& part = plan.Parts()[i];
    if (stems.Taken(part.Stem(), part.PolygonCount())) continue;
    stems.Reserve(part.Stem());
    chosen[i] = part.Stem();
    kept[i] = true;
  }
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    const PlannedPart& part = plan.Parts()[i];
    if (!kept[i]) chosen[i] = stems.Claim(SanitizePartName(part.Design().name), part.PolygonCount());
  }
  return chosen;
}

// A part's file names the system takes for names already staged would make a file of the project
// replace another: there are not this many of them in any real folder.
constexpr int kStemAttempts = 1000;

// Writes every file of the project into `staging`; the files' names go into `written`, folded as
// Windows folds them.
void StageProject(const OutputSettings& settings, const ProjectPlan& plan, UniqueStems& stems,
                  StagingFolder& staging, ProgressDisplay& progress, WriteSummary& summary,
                  std::set<std::string>& written) {
  const int n = static_cast<int>(plan.Parts().size());
  progress.SetRange(static_cast<int>(std::min<std::size_t>(plan.FileCount(), 0x7FFFFFFF)));
  std::vector<std::string> chosen = ChooseStems(plan, stems);

  for (std::size_t i = 0; i < plan.Parts().size(); ++i) {
    const PlannedPart& part = plan.Parts()[i];
    for (int attempt = 1;; ++attempt) {
      const std::size_t mark = staging.Mark();
      try {
        progress.SetText(Windows1252ToDisplay(part.Design().name) + " (part " + std::to_string(i + 1) +
                         " of " + std::to_string(n) + ")");
        const int polygons = WritePartFiles(part, chosen[i], "", staging, progress);
        summary.polygonsWritten += polygons;
        summary.filesWritten += 1 + polygons;
        written.insert(FoldWindowsCase(chosen[i] + ".hxc"));
        for (std::size_t j = 0; j < part.PolygonCount(); ++j) {
          written.insert(FoldWindowsCase(PlannedPart::PolygonStemOf(chosen[i], j) + ".hxp"));
        }
        break;
      } catch (const NameTaken&) {
        staging.Discard(mark);
        if (attempt == kStemAttempts) {
          throw WriteError(settings.outputDirectory + chosen[i] + ".hxc",
                           "no free name for the part's files");
        }
        chosen[i] = stems.Claim(SanitizePartName(part.Design().name), part.PolygonCount());
      }
    }
    summary.partsWritten += 1;
  }

  // The project file comes last, when every part's stem is settled.
  const std::string& lineDirectory =
      settings.hangarixDirectory.empty() ? settings.outputDirectory : settings.hangarixDirectory;
  std::string lines = ProjectHeader(lineDirectory + settings.projectName + ".hxa", settings.aircraftName);
  lines += std::to_string(n);
  AppendLine(lines, ",\"\"");
  int sequenceNumber = 10;
  for (std::size_t i = 0; i < plan.Parts().size(); ++i) {
    lines += PartEntry(chosen[i], plan.Parts()[i].Design().placement.position, sequenceNumber);
    sequenceNumber += 10;
  }
  AppendLine(lines, "0,\"\"");
  try {
    WriteWholeFile(staging, settings.projectName + ".hxa", lines);
  } catch (const NameTaken&) {
    throw WriteError(summary.projectPath, "a file of the project's parts has a name the system takes for it");
  }
  summary.filesWritten += 1;
  progress.Step();
  written.insert(FoldWindowsCase(settings.projectName + ".hxa"));
}

// The old project's files that nothing references now, as the directory names them; none while another
// project file could not be read, as it may use them.
std::vector<std::string> StaleFiles(const ProjectFolder& folder, const std::set<std::string>& written,
                                    std::vector<std::string>& warnings) {
  std::vector<std::string> stale;
  for (const std::string& name : folder.ReplacedFiles()) {
    if (written.contains(FoldWindowsCase(name)) || folder.UsedByOthers(name)) continue;
    if (const std::optional<std::string> entry = folder.EntryNamed(name)) stale.push_back(*entry);
  }
  if (!stale.empty() && !folder.Unread().empty()) {
    std::string text = "the old project's " + std::to_string(stale.size()) +
                       (stale.size() == 1 ? " file that the new one does not use was"
                                          : " files that the new one does not use were") +
                       " kept, since another project file may use them: ";
    for (std::size_t i = 0; i < folder.Unread().size(); ++i) text += (i > 0 ? ", " : "") + folder.Unread()[i];
    warnings.push_back(text);
    stale.clear();
  }
  return stale;
}

// What the user hears of an interrupted run that this one finished or undid first.
void TellOfRecovery(const std::string& directory, const Recovery& recovery,
                    std::vector<std::string>& warnings) {
  if (recovery.outcome == Recovery::Outcome::kCarriedForward) {
    warnings.push_back("an interrupted conversion into " + directory + " was finished first: " +
                       std::to_string(recovery.filesPutInPlace) + " files put in place");
  } else if (recovery.outcome == Recovery::Outcome::kUndone) {
    warnings.push_back("what an interrupted conversion left in " + directory + " was removed first");
  }
  warnings.insert(warnings.end(), recovery.warnings.begin(), recovery.warnings.end());
}

// The steps of one run, from the lock to the project in place. `makePlan` plans the design once the
// directory's other projects are known.
WriteSummary Transact(const OutputSettings& settings, FileSystem& files, ProgressDisplay& progress,
                      std::vector<std::string>& warnings, const std::vector<FileBeside>& beside,
                      const std::function<const ProjectPlan&(const ProjectFolder&)>& makePlan) {
  ProgressScope progressScope(progress);
  const std::string& directory = settings.outputDirectory;
  const auto unchanged = [&](const WriteError& e) {
    return WriteError(e.Path(), e.Reason() + "; nothing in " + directory + " was changed");
  };

  // One run at a time in a directory: from before its first look until its project is in place.
  std::unique_ptr<DirectoryLock> lock;
  try {
    lock = LockOutputDirectory(directory, files, [&](const std::string& text) { progress.Notice(text); });
  } catch (const WriteError& e) {
    throw unchanged(e);
  }

  std::vector<std::string> given;
  try {
    TellOfRecovery(directory, RecoverDirectory(directory, files), given);
  } catch (const WriteError& e) {
    throw unchanged(e);
  }
  ProjectFolder folder;
  try {
    folder = ProjectFolder::Read(directory, settings.projectName, files);
  } catch (const WriteError& e) {
    throw unchanged(e);
  }
  const ProjectPlan& plan = makePlan(folder);

  WriteSummary summary;
  summary.projectPath = directory + files.FileName(settings.projectName + ".hxa");
  UniqueStems stems = folder.StemsInUse();
  std::optional<StagingFolder> staging;
  std::set<std::string> written;
  try {
    staging.emplace(directory, files);
    StageProject(settings, plan, stems, *staging, progress, summary, written);
    for (const FileBeside& file : beside) {
      file.write(*staging, file.name);
      written.insert(FoldWindowsCase(file.name));
    }
    // A file the directory holds may be replaced when it is the project's own: its project file, the
    // files beside it, and the files only the replaced project references.
    std::set<std::string> own;
    own.insert(FoldWindowsCase(settings.projectName + ".hxa"));
    for (const FileBeside& file : beside) own.insert(FoldWindowsCase(file.name));
    for (const std::string& name : folder.ReplacedFiles()) {
      if (!folder.UsedByOthers(name)) own.insert(FoldWindowsCase(name));
    }
    const std::vector<std::string> stale = StaleFiles(folder, written, given);
    staging->Commit(
        [&](const std::string& name) -> std::optional<std::string> {
          const std::optional<std::string> entry = folder.EntryNamed(name);
          if (entry && !own.contains(FoldWindowsCase(name)))
            throw WriteError(directory + *entry, "a file of another project, or of none, is in its place");
          return entry;
        },
        stale, given);
  } catch (const WriteError& e) {
    const std::string path = staging ? staging->FinalPath(e.Path()) : e.Path();
    if (staging && staging->Committed()) {
      throw WriteError(path, e.Reason() + "; the next conversion into " + directory +
                                 " finishes putting the new project in place");
    }
    std::string problem;
    if (!staging || staging->Abandon(problem)) throw unchanged(WriteError(path, e.Reason()));
    throw WriteError(path, e.Reason() + "; the next conversion into " + directory +
                               " removes what this one left: " + problem);
  } catch (...) {
    std::string problem;
    if (staging) staging->Abandon(problem);
    throw;
  }

  // The project is in place: what the user must know of it, then of what could not be tidied away.
  std::vector<std::string> all = plan.Warnings();
  all.insert(all.end(), given.begin(), given.end());
  warnings.insert(warnings.end(), all.begin(), all.end());
  return summary;
}

}  // namespace

WriteSummary WriteProject(const OutputSettings& settings, const ProjectPlan& plan, FileSystem& files,
                          ProgressDisplay& progress, std::vector<std::string>& warnings,
                          const std::vector<FileBeside>& beside) {
  return Transact(settings, files, progress, warnings, beside,
                  [&plan](const ProjectFolder&) -> const ProjectPlan& { return plan; });
}

WriteSummary WriteProject(const OutputSettings& settings, const DesignDocument& document, FileSystem& files,
                          ProgressDisplay& progress, std::vector<std::string>& warnings,
                          const std::vector<FileBeside>& beside) {
  std::optional<ProjectPlan> plan;
  return Transact(settings, files, progress, warnings, beside,
                  [&](const ProjectFolder& folder) -> const ProjectPlan& {
                    return plan.emplace(document, folder.StemsInUse());
                  });
}

}  // namespace kwc2hx
