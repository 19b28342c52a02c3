#include "writer/ProjectWriter.h"

#include <algorithm>
#include <optional>
#include <set>
#include <span>

#include "exchange/Windows1252.h"
#include "files/OutputTransaction.h"
#include "files/StagingFolder.h"
#include "files/StopRequest.h"
#include "files/WriteError.h"
#include "files/WriteWholeFile.h"
#include "texts/TextId.h"
#include "writer/PartFiles.h"
#include "writer/PartNames.h"
#include "writer/ProjectFolder.h"
#include "writer/ProjectLayout.h"
#include "writer/ProjectName.h"

namespace kwc2hx {

namespace {

// The staging as a file beside the project sees it: every name it creates, the files its writer puts
// beside it too (a model's materials), is the run's own, to be replaced where the directory holds it.
class BesideSink : public FileSink {
 public:
  BesideSink(StagingFolder& staging, std::set<std::string>& own, std::set<std::string>& written)
      : staging_(staging), own_(own), written_(written) {}
  std::unique_ptr<OutputFile> Create(const std::string& name) override {
    own_.insert(FoldWindowsCase(name));
    written_.insert(FoldWindowsCase(name));
    return staging_.Create(name);
  }

 private:
  StagingFolder& staging_;
  std::set<std::string>& own_;
  std::set<std::string>& written_;
};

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

// The Windows-1252 file name of project `k` (from 0) of the run.
std::string ProjectFileOf(const OutputSettings& settings, std::size_t k) {
  return ProjectLayout::ProjectFileName(SeriesProjectName(settings.projectName, k));
}

// Writes every file of the projects into `staging`; the files' names go into `written`, folded as
// Windows folds them. A part whose file the system takes for one staged before is staged again under the
// stem the plan settles for it then.
void StageProjects(const OutputSettings& settings, ProjectPlan& plan, StagingFolder& staging,
                   ProgressDisplay& progress, WriteSummary& summary, std::set<std::string>& written) {
  const std::size_t n = plan.Parts().size();
  progress.SetRange(static_cast<int>(std::min<std::size_t>(plan.FileCount(), 0x7FFFFFFF)));

  for (std::size_t i = 0; i < n; ++i) {
    for (int attempt = 1;; ++attempt) {
      const PlannedPart& part = plan.Parts()[i];
      const std::size_t mark = staging.Mark();
      try {
        progress.SetText(Message("IDS_PROGRESS_PART"_text, {Windows1252ToDisplay(part.Design().name),
                                                            std::to_string(i + 1), std::to_string(n)}));
        const int polygons = WritePartFiles(part, staging, progress);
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
                           Message("IDS_NO_FREE_PART_NAME"_text));
        }
        plan.RefuseStem(i);
      }
    }
    summary.partsWritten += 1;
  }

  // The project files come last, when every part's stem is settled; each numbers its own parts.
  const std::string& lineDirectory =
      settings.hangarixDirectory.empty() ? settings.outputDirectory : settings.hangarixDirectory;
  for (std::size_t k = 0; k < plan.ProjectCount(); ++k) {
    const std::string projectFile = ProjectFileOf(settings, k);
    const std::span<const PlannedPart> parts = plan.ProjectParts(k);
    std::string lines = ProjectLayout::ProjectHeader(lineDirectory + projectFile,
                                                     SeriesAircraftName(settings.aircraftName, k));
    lines += ProjectLayout::PartCountLine(parts.size());
    int sequenceNumber = ProjectLayout::kFirstSequenceNumber;
    for (const PlannedPart& part : parts) {
      lines += ProjectLayout::PartEntry(part.Stem(), part.Design().placement.position, sequenceNumber);
      sequenceNumber += ProjectLayout::kSequenceStep;
    }
    lines += ProjectLayout::ClosingLine();
    try {
      WriteWholeFile(staging, projectFile, lines);
    } catch (const NameTaken&) {
      throw WriteError(k == 0 ? summary.projectPath : summary.furtherProjectPaths[k - 1],
                       Message("IDS_NAME_TAKEN_BY_SYSTEM"_text));
    }
    summary.filesWritten += 1;
    progress.Step();
    written.insert(FoldWindowsCase(projectFile));
  }
}

// What the user hears of a design written whole into more than one project: which parts went where
// beyond the first, since the summary names the first project only.
Message FurtherProjectsNote(const ProjectPlan& plan, const WriteSummary& summary) {
  const std::vector<std::string>& further = summary.furtherProjectPaths;
  const std::string first = std::to_string(kMaxProjectParts + 1);
  const std::string last = std::to_string(plan.Parts().size());
  if (further.size() == 1) return Message("IDS_FURTHER_PROJECT_NOTE"_text, {first, last, further.front()});
  return Message(
      further.size() == 2 ? "IDS_TWO_FURTHER_PROJECTS_NOTE"_text : "IDS_FURTHER_PROJECTS_NOTE"_text,
      {first, last, std::to_string(further.size()), further.front(), further.back()});
}

// The old project's files that nothing references now, as the directory names them; none while another
// project file could not be read, as it may use them. The old further projects that the run no longer
// writes go all the same: no other project names a project file.
std::vector<std::string> StaleFiles(const ProjectFolder& folder, const std::set<std::string>& written,
                                    std::size_t projectsWritten, std::vector<Message>& warnings) {
  std::vector<std::string> projects;
  for (const ProjectFolder::ReplacedProject& project : folder.ReplacedProjects()) {
    if (project.k >= projectsWritten) projects.push_back(project.entry);
  }
  std::vector<std::string> stale;
  for (const std::string& name : folder.ReplacedFiles()) {
    if (written.contains(FoldWindowsCase(name)) || folder.UsedByOthers(name)) continue;
    if (const std::optional<std::string> entry = folder.EntryNamed(name)) stale.push_back(*entry);
  }
  if (!stale.empty() && !folder.Unread().empty()) {
    warnings.push_back(Message::Counted(stale.size(), "IDS_OLD_FILE_KEPT"_text, "IDS_OLD_FILES_KEPT"_text,
                                        {std::to_string(stale.size()), SeriesOf(folder.Unread())}));
    stale.clear();
  }
  stale.insert(stale.end(), projects.begin(), projects.end());
  return stale;
}

}  // namespace

// The steps of one run, from the lock to the project in place; the plan's stems are settled once the
// directory's other projects are known.
WriteSummary WriteProject(const OutputSettings& settings, ProjectPlan& plan, FileSystem& files,
                          ProgressDisplay& progress, std::vector<Message>& warnings,
                          const std::vector<FileBeside>& beside) {
  ProgressScope progressScope(progress);
  const std::string& directory = settings.outputDirectory;

  // One run at a time in a directory: from before its first look until its project is in place.
  OutputTransaction transaction(
      directory, files, [&](const Message& text) { progress.Notice(text); }, [&] { progress.Waiting(); });
  std::vector<Message> given = transaction.RecoveryNotes();
  // A plan of all parts owns the series of projects of its name; a plan of one project only its own.
  const std::size_t projects = plan.ProjectCount();
  ProjectFolder folder;
  try {
    folder = ProjectFolder::Read(directory, settings.projectName, files, plan.KeepsAllParts() ? projects : 0);
  } catch (const WriteError& e) {
    throw transaction.Unchanged(e);
  }
  plan.SettleStems(folder.StemsInUse());
  const std::vector<Message> unreadable = folder.Warnings();
  given.insert(given.end(), unreadable.begin(), unreadable.end());

  WriteSummary summary;
  summary.projectPath = directory + files.Names().FileName(ProjectFileOf(settings, 0));
  for (std::size_t k = 1; k < projects; ++k)
    summary.furtherProjectPaths.push_back(directory + files.Names().FileName(ProjectFileOf(settings, k)));
  // A file the directory holds may be replaced when it is the project's own: its project file, the
  // files beside it (BesideSink adds each as it is made), and the files only the replaced project
  // references.
  std::set<std::string> own;
  for (std::size_t k = 0; k < projects; ++k) own.insert(FoldWindowsCase(ProjectFileOf(settings, k)));
  for (const std::string& name : folder.ReplacedFiles()) {
    if (!folder.UsedByOthers(name)) own.insert(FoldWindowsCase(name));
  }
  std::set<std::string> written;
  try {
    StagingFolder& staging = transaction.Stage([&](const std::string& name) -> std::optional<std::string> {
      const std::optional<std::string> entry = folder.EntryNamed(name);
      if (entry && !own.contains(FoldWindowsCase(name)))
        throw WriteError(directory + *entry, Message("IDS_ANOTHER_PROJECTS_FILE"_text));
      return entry;
    });
    StageProjects(settings, plan, staging, progress, summary, written);
    for (const FileBeside& file : beside) {
      // A file beside the project may bring its own beside it (a model's materials): each is counted.
      const std::size_t before = staging.Mark();
      BesideSink sink(staging, own, written);
      file.write(sink, file.name);
      summary.filesWritten += static_cast<int>(staging.Mark() - before);
    }
    summary.filesUpToDate = static_cast<int>(staging.UpToDate());
    summary.filesWritten -= summary.filesUpToDate;
    transaction.Commit(StaleFiles(folder, written, projects, given), given);
  } catch (const WriteError& e) {
    throw transaction.Failed(e);
  } catch (...) {
    transaction.Abandon();
    throw;
  }

  // The project is in place: what the user must know of it, then of what could not be tidied away.
  std::vector<Message> all;
  if (!summary.furtherProjectPaths.empty()) all.push_back(FurtherProjectsNote(plan, summary));
  const std::vector<Message> planned = plan.Warnings();
  all.insert(all.end(), planned.begin(), planned.end());
  all.insert(all.end(), given.begin(), given.end());
  warnings.insert(warnings.end(), all.begin(), all.end());
  return summary;
}

WriteSummary WriteProject(const OutputSettings& settings, const DesignDocument& document, FileSystem& files,
                          ProgressDisplay& progress, std::vector<Message>& warnings,
                          const std::vector<FileBeside>& beside) {
  ProjectPlan plan(document);
  return WriteProject(settings, plan, files, progress, warnings, beside);
}

}  // namespace kwc2hx
