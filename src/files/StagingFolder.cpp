#include "files/StagingFolder.h"

#include <atomic>
#include <chrono>

#include "files/Journal.h"
#include "files/Recovery.h"
#include "files/StopRequest.h"
#include "files/WriteError.h"
#include "texts/TextIds.h"

namespace kwc2hx {

namespace {

constexpr int kFolderAttempts = 100;

// A folder name no run of this process has used, and most likely no other run: a folder left by
// another run is never entered, since the folder is made exclusively.
std::string FolderName(int attempt) {
  static std::atomic<unsigned> runs{0};
  const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
  return std::string(kStagingPrefix) +
         std::to_string(static_cast<unsigned long long>(ticks) % 1'000'000'000'000ULL) + "-" +
         std::to_string(runs++) + "-" + std::to_string(attempt);
}

}  // namespace

StagingFolder::StagingFolder(std::string directory, FileSystem& files)
    : directory_(std::move(directory)),
      files_(files),
      separator_(directory_.empty() ? '/' : directory_.back()) {
  for (int attempt = 0; folder_.empty(); ++attempt) {
    const std::string name = FolderName(attempt);
    if (files_.MakeHiddenDirectory(directory_ + name)) {
      folderName_ = name;
      folder_ = directory_ + name;
    } else if (attempt + 1 == kFolderAttempts) {
      throw WriteError(directory_ + name, Message(IDS_FOLDER_OF_THAT_NAME));
    }
  }
}

StagingFolder::~StagingFolder() {
  Message problem;
  if (!committed_) Abandon(problem);
}

std::unique_ptr<OutputFile> StagingFolder::Create(const std::string& name) {
  StopIfRequested();
  Staged file{files_.FileName(name), name};
  std::unique_ptr<OutputFile> created = files_.CreateNew(StagedPath(file));
  if (!created) throw NameTaken(name);
  staged_.push_back(std::move(file));
  return created;
}

void StagingFolder::Discard(std::size_t mark) {
  while (staged_.size() > mark) {
    files_.Remove(StagedPath(staged_.back()));
    staged_.pop_back();
  }
}

void StagingFolder::Commit(const std::function<std::optional<std::string>(const std::string&)>& existing,
                           const std::vector<std::string>& removed, std::vector<Message>& warnings) {
  Journal journal;
  journal.folder = folderName_;
  std::vector<std::string> removals;
  for (const Staged& file : staged_) {
    const std::optional<std::string> old = existing(file.text);
    // A name the directory did not hold under the lock needs no look: no other run writes here now.
    Journal::Step step = Journal::Step::kInstall;
    if (old) {
      switch (files_.Kind(TargetPath(file))) {
        case EntryKind::kNothing:
          // The old file's name differs in letter case, and this system tells them apart: the old one goes
          // once the new one is in place, as it would on Windows.
          if (*old != file.name) removals.push_back(*old);
          break;
        case EntryKind::kFile:
          step = Journal::Step::kReplace;
          files_.CopyOwnerAndMode(TargetPath(file), StagedPath(file));
          break;
        case EntryKind::kLink:
          step = Journal::Step::kReplace;
          break;
        case EntryKind::kHeldFile:
          step = Journal::Step::kWriteOver;
          break;
        case EntryKind::kReadOnlyFile:
          throw WriteError(TargetPath(file), Message(IDS_FILE_READ_ONLY));
        case EntryKind::kOther:
          throw WriteError(TargetPath(file), Message(IDS_DIRECTORY_IN_PLACE));
      }
    }
    journal.entries.push_back({step, file.name});
  }
  removals.insert(removals.end(), removed.begin(), removed.end());
  for (std::string& name : removals) journal.entries.push_back({Journal::Step::kRemove, std::move(name)});

  // The last moment to stop with nothing changed.
  StopIfRequested();
  files_.SyncFolder(folder_);
  const std::string journalPath = directory_ + std::string(kJournalName);
  std::unique_ptr<OutputFile> out = files_.CreateNew(journalPath, true);
  if (!out) throw WriteError(journalPath, Message(IDS_ANOTHER_JOURNAL));
  journalWritten_ = true;
  out->Write(journal.Text());
  out->Sync();
  out->Close();
  files_.SyncDirectory(directory_);
  committed_ = true;

  CarryForward(directory_, journal, files_, false, warnings);
}

bool StagingFolder::Abandon(Message& problem) noexcept {
  if (committed_ || abandoned_ || folder_.empty()) return true;
  abandoned_ = true;
  try {
    // A journal that may be whole goes first: while it is there the staged files must stay, as the
    // next run would carry it forward.
    if (journalWritten_) {
      const std::string journalPath = directory_ + std::string(kJournalName);
      if (files_.Kind(journalPath) != EntryKind::kNothing) files_.Remove(journalPath);
      files_.SyncDirectory(directory_);
    }
    for (auto file = staged_.rbegin(); file != staged_.rend(); ++file) files_.Remove(StagedPath(*file));
    files_.RemoveEmptyDirectory(folder_);
    return true;
  } catch (const WriteError& e) {
    problem = e.Said();
  } catch (...) {
    problem = Message(IDS_UNEXPECTED_PROBLEM);
  }
  return false;
}

std::string StagingFolder::FinalPath(const std::string& path) const {
  const std::string inside = folder_ + separator_;
  if (folder_.empty() || !path.starts_with(inside)) return path;
  return directory_ + path.substr(inside.size());
}

}  // namespace kwc2hx
