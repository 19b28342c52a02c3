#include "files/StagingFolder.h"

#include "files/ComparedFile.h"
#include "files/OwnNames.h"
#include "files/PathParts.h"
#include "files/Recovery.h"
#include "files/StopRequest.h"
#include "files/WriteError.h"
#include "texts/TextId.h"

namespace kwc2hx {

namespace {

constexpr int kFolderAttempts = 100;

std::string WithoutSeparator(const std::string& directory) {
  return directory.size() > 1 ? directory.substr(0, directory.size() - 1) : directory;
}

}  // namespace

StagingFolder::StagingFolder(std::string directory, FileSystem& files, Existing existing)
    : directory_(std::move(directory)), files_(files), existing_(std::move(existing)) {
  // Where others may add entries, a name that was free when the directory was read is looked at again
  // before a staged file is given it.
  try {
    const EntryStatus here = files_.Status(WithoutSeparator(directory_));
    othersMayAdd_ = !here.ours || (here.mode & 0022) != 0;
  } catch (const WriteError& e) {
    throw WriteError(directory_, e.Reason());
  }
}

Folder& StagingFolder::Made() {
  if (folder_) return *folder_;
  for (int attempt = 0; !folder_; ++attempt) {
    // A folder left by another run is never entered, since the folder is made exclusively.
    const std::string name = UniqueName(kStagingPrefix, attempt);
    if (files_.MakeHiddenDirectory(directory_ + name)) {
      try {
        folder_ = files_.OpenFolder(directory_ + name);
      } catch (const WriteError&) {
        try {
          files_.RemoveEmptyDirectory(directory_ + name);
        } catch (const WriteError&) {
          // The next run removes it.
        }
        throw;
      }
      // Replaced between its making and its opening: left to whoever did that.
      if (!folder_) throw WriteError(directory_ + name, files_.WhyNoFolder(directory_ + name));
      folderName_ = name;
      folderPath_ = directory_ + name;
    } else if (attempt + 1 == kFolderAttempts) {
      throw WriteError(directory_ + name, Message("IDS_FOLDER_OF_THAT_NAME"_text));
    }
  }
  return *folder_;
}

StagingFolder::~StagingFolder() {
  if (!committed_) Abandon();
}

std::unique_ptr<OutputFile> StagingFolder::Create(const std::string& name) {
  return CreateEntry(files_.Names().FileName(name), name);
}

std::unique_ptr<OutputFile> StagingFolder::CreateEntry(const std::string& entry, const std::string& name) {
  StopIfRequested();
  Staged file{entry, Journal::Step::kInstall, std::nullopt};
  const std::optional<std::string> old = existing_(name);
  const std::string target = TargetPath(entry);
  // A plain file of this user's own under the very name: its bytes decide whether anything is staged.
  // The handle that reads them tells what the file is, so that the file compared is the one replaced.
  // Anything else there (a link, another user's file, a file held open or read-only) is dealt with
  // below, as a file that differs.
  if (old && *old == entry) {
    if (std::unique_ptr<ExistingFile> existing = files_.OpenExisting(target)) {
      const EntryStatus status = existing->Status();
      if (status.kind == EntryKind::kFile && status.ours && status.replaceable) {
        const std::size_t index = staged_.size();
        staged_.push_back({entry, Journal::Step::kReplace, status, false, false});
        return std::make_unique<ComparedFile>(
            target, std::move(existing),
            [this, index, name] {
              Staged& compared = staged_[index];
              std::unique_ptr<OutputFile> created = CreateStaged(compared.name, name, compared.old);
              compared.inFolder = true;
              return created;
            },
            [this, index] { staged_[index].upToDate = true; });
      }
    }
  }
  // Every target is known to be replaceable before the commit point, so that the commit can be carried
  // out whole.
  if (old || othersMayAdd_) {
    const EntryStatus status = files_.Status(target);
    if (status.kind != EntryKind::kNothing && !old)
      throw WriteError(target, Message("IDS_ANOTHER_PROJECTS_FILE"_text));
    if (status.kind != EntryKind::kNothing && !status.replaceable)
      throw WriteError(target, Message("IDS_ANOTHER_USERS_FILE"_text));
    switch (status.kind) {
      case EntryKind::kNothing:
        // The old file's name differs in letter case, and this system tells them apart: the old one goes
        // once the new one is in place, as it would on Windows.
        if (old && *old != entry) caseRemovals_.push_back(*old);
        break;
      case EntryKind::kFile:
      case EntryKind::kLink:
        file.step = Journal::Step::kReplace;
        file.old = status;
        break;
      case EntryKind::kHeldFile:
        file.step = Journal::Step::kWriteOver;
        file.old = status;
        break;
      case EntryKind::kReadOnlyFile:
        throw WriteError(target, Message("IDS_FILE_READ_ONLY"_text));
      case EntryKind::kOther:
        throw WriteError(target, Message("IDS_DIRECTORY_IN_PLACE"_text));
    }
  }
  std::unique_ptr<OutputFile> created = CreateStaged(entry, name, file.old);
  staged_.push_back(std::move(file));
  return created;
}

std::unique_ptr<OutputFile> StagingFolder::CreateStaged(const std::string& entry, const std::string& name,
                                                        const std::optional<EntryStatus>& old) {
  const EntryStatus* bornLike = old && old->kind == EntryKind::kFile ? &*old : nullptr;
  std::unique_ptr<OutputFile> created = Made().CreateNew(entry, bornLike);
  if (!created) throw NameTaken(name);
  return created;
}

void StagingFolder::Discard(std::size_t mark) {
  while (staged_.size() > mark) {
    if (staged_.back().inFolder) folder_->Remove(staged_.back().name);
    staged_.pop_back();
  }
}

std::size_t StagingFolder::UpToDate() const {
  std::size_t count = 0;
  for (const Staged& file : staged_) count += file.upToDate ? 1 : 0;
  return count;
}

void StagingFolder::Commit(const std::vector<std::string>& removed, std::vector<Message>& warnings) {
  Journal journal;
  for (const Staged& file : staged_) {
    if (!file.inFolder) continue;
    Journal::Entry entry{file.step, file.name};
    if (file.old) entry.old = file.old->identity;
    journal.entries.push_back(std::move(entry));
  }
  std::vector<std::string> removals = caseRemovals_;
  removals.insert(removals.end(), removed.begin(), removed.end());
  for (const std::string& name : removals) {
    const EntryStatus old = files_.Status(TargetPath(name));
    if (old.kind == EntryKind::kNothing) continue;
    if (!old.replaceable || old.kind == EntryKind::kOther) {
      warnings.push_back(Message("IDS_OLD_FILE_NOT_REMOVED"_text,
                                 {TargetPath(name), Message("IDS_ANOTHER_USERS_FILE"_text)}));
      continue;
    }
    journal.entries.push_back({Journal::Step::kRemove, name, {}, old.identity});
  }

  // The last moment to stop with nothing changed.
  StopIfRequested();
  if (journal.entries.empty()) {
    // Nothing differs: no folder, no journal. The files found up to date are asked onto the disk all the
    // same, as one changed by hand just before may not be there yet; they were whole before this run,
    // so a refusal loses nothing of it, but the user hears that the disk did not confirm them.
    committed_ = true;
    try {
      if (!staged_.empty()) files_.SyncFolder(WithoutSeparator(directory_));
    } catch (const WriteError& e) {
      warnings.push_back(
          Message("IDS_UP_TO_DATE_NOT_CONFIRMED"_text, {WithoutSeparator(directory_), e.Reason()}));
    }
    return;
  }
  Made().Sync();
  journal.folder = folderName_;
  // Each staged file is bound to the journal by what it is now, whole on the disk.
  for (Journal::Entry& entry : journal.entries) {
    if (entry.step != Journal::Step::kRemove) entry.staged = folder_->Identity(entry.name);
  }

  const bool one = journal.entries.size() == 1 && journal.entries.front().step != Journal::Step::kWriteOver;
  if (!one) {
    const std::string journalPath = directory_ + std::string(kJournalName);
    std::unique_ptr<OutputFile> out = files_.CreateNew(journalPath, true);
    if (!out) throw WriteError(journalPath, Message("IDS_ANOTHER_JOURNAL"_text));
    journalWritten_ = true;
    out->Write(journal.Text());
    out->Sync();
    out->Close();
    files_.SyncDirectory(directory_);
  }
  committed_ = true;

  CarryForward(directory_, journal, files_, folder_.get(), false, warnings);
  folder_.reset();
  try {
    files_.RemoveEmptyDirectory(folderPath_);
  } catch (const WriteError& e) {
    warnings.push_back(Message("IDS_STAGING_NOT_REMOVED"_text, {folderPath_, e.Reason(), e.Path()}));
  }
  if (!one) files_.Remove(directory_ + std::string(kJournalName));
  files_.SyncDirectory(directory_);
}

std::optional<Message> StagingFolder::Abandon() noexcept {
  if (committed_ || abandoned_ || !folder_) return std::nullopt;
  abandoned_ = true;
  try {
    // A journal that may be whole goes first: while it is there the staged files must stay, as the
    // next run would carry it forward.
    if (journalWritten_) {
      const std::string journalPath = directory_ + std::string(kJournalName);
      if (files_.Kind(journalPath) != EntryKind::kNothing) files_.Remove(journalPath);
      files_.SyncDirectory(directory_);
    }
    for (auto file = staged_.rbegin(); file != staged_.rend(); ++file) {
      if (file->inFolder) folder_->Remove(file->name);
    }
    folder_.reset();
    files_.RemoveEmptyDirectory(folderPath_);
    return std::nullopt;
  } catch (const WriteError& e) {
    return e.Said();
  } catch (...) {
    return Message("IDS_UNEXPECTED_PROBLEM"_text);
  }
}

std::string StagingFolder::FinalPath(const std::string& path) const {
  const std::string inside = folderPath_ + SeparatorOf(directory_);
  if (folderPath_.empty() || !path.starts_with(inside)) return path;
  return directory_ + path.substr(inside.size());
}

}  // namespace kwc2hx
