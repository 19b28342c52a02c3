#include "writer/ProjectWriter.h"

#include <algorithm>
#include <optional>
#include <set>

#include "exchange/Windows1252.h"
#include "files/Journal.h"
#include "files/Recovery.h"
#include "files/StagingFolder.h"
#include "files/StopRequest.h"
#include "files/WriteError.h"
#include "files/WriteWholeFile.h"
#include "writer/PartFiles.h"
#include "writer/PartNames.h"
#include "writer/ProjectFolder.h"
#include "writer/ProjectLayout.h"

namespace kwc2hx {

namespace {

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

// A part's file names the system takes for names already staged would make a file of the project
// replace another: there are not this many of them in any real folder.
constexpr int kStemAttempts = 1000;

// Writes every file of the project into `staging`; the files' names go into `written`, folded as
// Windows folds them. A part whose file the system takes for one staged before is staged again under the
// stem the plan settles for it then.
void StageProject(const OutputSettings& settings, ProjectPlan& plan, StagingFolder& staging,
                  ProgressDisplay& progress, WriteSummary& summary, std::set<std::string>& written) {
  const std::size_t n = plan.Parts().size();
  progress.SetRange(static_cast<int>(std::min<std::size_t>(plan.FileCount(), 0x7FFFFFFF)));

  for (std::size_t i = 0; i < n; ++i) {
    for (int attempt = 1;; ++attempt) {
      const PlannedPart& part = plan.Parts()[i];
      const std::size_t mark = staging.Mark();
      try {
        progress.SetText(Windows1252ToDisplay(part.Design().name) + " (part " + std::to_string(i + 1) +
                         " of " + std::to_string(n) + ")");
        const int polygons = WritePartFiles(part, "", staging, progress);
        summary.polygonsWritten += polygons;
        summary.filesWritten += 1 + polygons;
        written.insert(FoldWindowsCase(ProjectLayout::PartFileName(part.Stem())));
        for (std::size_t j = 0; j < part.PolygonCount(); ++j) {
          written.insert(
              FoldWindowsCase(ProjectLayout::PolygonFileName(ProjectLayout::PolygonStem(part.Stem(), j))));
        }
        break;
      } catch (const NameTaken&) {
        staging.Discard(mark);
        if (attempt == kStemAttempts) {
          throw WriteError(settings.outputDirectory + ProjectLayout::PartFileName(part.Stem()),
                           "no free name for the part's files");
        }
        plan.RefuseStem(i);
      }
    }
    summary.partsWritten += 1;
  }

  // The project file comes last, when every part's stem is settled.
  const std::string projectFile = ProjectLayout::ProjectFileName(settings.projectName);
  const std::string& lineDirectory =
      settings.hangarixDirectory.empty() ? settings.outputDirectory : settings.hangarixDirectory;
  std::string lines = ProjectLayout::ProjectHeader(lineDirectory + projectFile, settings.aircraftName);
  lines += ProjectLayout::PartCountLine(n);
  int sequenceNumber = ProjectLayout::kFirstSequenceNumber;
  for (const PlannedPart& part : plan.Parts()) {
    lines += ProjectLayout::PartEntry(part.Stem(), part.Design().placement.position, sequenceNumber);
    sequenceNumber += ProjectLayout::kSequenceStep;
  }
  lines += ProjectLayout::ClosingLine();
  try {
    WriteWholeFile(staging, projectFile, lines);
  } catch (const NameTaken&) {
    throw WriteError(summary.projectPath, "a file of the project's parts has a name the system takes for it");
  }
  summary.filesWritten += 1;
  progress.Step();
  written.insert(FoldWindowsCase(projectFile));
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

}  // namespace

// The steps of one run, from the lock to the project in place; the plan's stems are settled once the
// directory's other projects are known.
WriteSummary WriteProject(const OutputSettings& settings, ProjectPlan& plan, FileSystem& files,
                          ProgressDisplay& progress, std::vector<std::string>& warnings,
                          const std::vector<FileBeside>& beside) {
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
  plan.SettleStems(folder.StemsInUse());

  const std::string projectFile = ProjectLayout::ProjectFileName(settings.projectName);
  WriteSummary summary;
  summary.projectPath = directory + files.FileName(projectFile);
  std::optional<StagingFolder> staging;
  std::set<std::string> written;
  try {
    staging.emplace(directory, files);
    StageProject(settings, plan, *staging, progress, summary, written);
    for (const FileBeside& file : beside) {
      file.write(*staging, file.name);
      summary.filesWritten += 1;
      written.insert(FoldWindowsCase(file.name));
    }
    // A file the directory holds may be replaced when it is the project's own: its project file, the
    // files beside it, and the files only the replaced project references.
    std::set<std::string> own;
    own.insert(FoldWindowsCase(projectFile));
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

WriteSummary WriteProject(const OutputSettings& settings, const DesignDocument& document, FileSystem& files,
                          ProgressDisplay& progress, std::vector<std::string>& warnings,
                          const std::vector<FileBeside>& beside) {
  ProjectPlan plan(document);
  return WriteProject(settings, plan, files, progress, warnings, beside);
}

}  // namespace kwc2hx
