#include "files/Recovery.h"

#include <algorithm>
#include <ctime>
#include <optional>

#include "files/OwnNames.h"
#include "files/StopRequest.h"
#include "files/WriteError.h"
#include "texts/TextId.h"

namespace kwc2hx {

namespace {

// How deep a staging folder of ours is emptied: the writer makes no folder inside one; an older version
// made one, "replaced"; anything deeper was not made by the program and is left, named in a warning.
constexpr int kFolderDepth = 3;

// The least a journal may be allowed, however little the directory holds: a run stopped while it removed
// the old project's files has removed some of those the journal names.
constexpr std::size_t kLeastJournalBytes = 1 << 20;

// Removes what the folder `folder` of ours holds, through its handle, so that a link put inside is
// removed and never followed. What could not be removed, when something could not.
std::optional<WriteError> Empty(Folder& folder, int depth) {
  for (const std::string& name : folder.List()) {
    try {
      const EntryStatus status = folder.Status(name);
      if (status.kind != EntryKind::kOther || !status.directory) {
        folder.Remove(name);
        continue;
      }
      std::unique_ptr<Folder> inside = depth > 0 ? folder.OpenFolder(name) : nullptr;
      if (!inside) return WriteError(folder.PathOf(name), Message("IDS_NOT_THE_PROGRAMS"_text));
      if (std::optional<WriteError> problem = Empty(*inside, depth - 1)) return problem;
      inside.reset();
      folder.RemoveEmptyFolder(name);
    } catch (const WriteError& e) {
      return e;
    }
  }
  return std::nullopt;
}

// Removes this user's staging folder `name` in `directory` with what it holds; another's is left and
// named in a warning, as is one that could not be emptied.
void RemoveStagingFolder(const std::string& directory, const std::string& name, FileSystem& files,
                         std::vector<Message>& warnings) {
  const std::string path = directory + name;
  std::unique_ptr<Folder> folder = files.OpenFolder(path);
  if (!folder) {
    // Moved aside with the journal it belonged to, or gone meanwhile.
    if (files.Kind(path) != EntryKind::kNothing)
      warnings.push_back(Message("IDS_STAGING_LEFT_ALONE"_text, {path, files.WhyNoFolder(path)}));
    return;
  }
  std::optional<WriteError> problem = Empty(*folder, kFolderDepth);
  folder.reset();
  if (!problem) {
    try {
      files.RemoveEmptyDirectory(path);
      return;
    } catch (const WriteError& e) {
      problem = e;
    }
  }
  warnings.push_back(Message("IDS_STAGING_NOT_REMOVED"_text, {path, problem->Reason(), problem->Path()}));
}

// The local time as a file name may hold it: "2026-12-29T10-15-03".
std::string Stamp() {
  const std::time_t now = std::time(nullptr);
  // One shared result for the whole process: were another thread of the host to ask at the same moment,
  // the name would read oddly, and be checked as free all the same.
  const std::tm* local = std::localtime(&now);
  char text[32] = "0000-00-00T00-00-00";
  if (local != nullptr) std::strftime(text, sizeof text, "%Y-%m-%dT%H-%M-%S", local);
  return text;
}

// Moves the entry `from` of `directory` to the first of the visible names `nameFor(1)`, `nameFor(2)`, ...
// that is free, as of now; returns its path. Throws WriteError when it cannot be moved or no name is free.
std::string MoveAside(const std::string& directory, const std::string& from, FileSystem& files,
                      const std::function<std::string(const std::string& stamp, int attempt)>& nameFor) {
  const std::string stamp = Stamp();
  for (int attempt = 1; attempt <= 100; ++attempt) {
    const std::string aside = directory + nameFor(stamp, attempt);
    if (files.Kind(aside) != EntryKind::kNothing) continue;
    files.Replace(directory + from, aside);
    files.SyncDirectory(directory);
    return aside;
  }
  throw WriteError(directory + from, Message("IDS_FILE_OF_THAT_NAME"_text));
}

// Moves the journal aside to a visible name that says what it is and when it was found, so that it
// blocks no later run and the user can look at it. Throws WriteError, naming it, when that cannot be
// done: what is there then stops every run until it is removed, and the message says so.
std::string SetAside(const std::string& directory, FileSystem& files, const Message& why) {
  const std::string journalPath = directory + std::string(kJournalName);
  const bool file = files.Kind(journalPath) == EntryKind::kFile;
  try {
    return MoveAside(
        directory, std::string(kJournalName), files,
        [file](const std::string& stamp, int attempt) { return SetAsideJournalName(stamp, attempt, file); });
  } catch (const WriteError& e) {
    throw WriteError(journalPath, Message("IDS_JOURNAL_IN_THE_WAY"_text, {why, e.Reason()}));
  }
}

// Moves this user's staging folder `name`, when it still holds files, to a visible name beside the
// journal set aside; its path, or nothing when it holds none or could not be moved.
std::optional<std::string> KeepStaged(const std::string& directory, const std::string& name,
                                      FileSystem& files) {
  try {
    {
      // Let go before it is moved: Windows does not move a folder held open.
      const std::unique_ptr<Folder> folder = files.OpenFolder(directory + name);
      if (!folder || folder->List().empty()) return std::nullopt;
    }
    return MoveAside(directory, name, files, &SetAsideStagingName);
  } catch (const WriteError&) {
    return std::nullopt;
  }
}

// Why the journal `journal` is not one to carry out, or nothing when it may be.
std::optional<Message> NotCarried(const Journal& journal) {
  const std::string& folder = journal.folder;
  if (!folder.starts_with(kStagingPrefix) || folder.size() > kMaxNameBytes ||
      folder.find_first_of("/\\") != std::string::npos)
    return Message("IDS_JOURNAL_NAMES_FOREIGN"_text, {folder});
  for (const Journal::Entry& entry : journal.entries) {
    if (!IsCarriedName(entry.name)) return Message("IDS_JOURNAL_NAMES_FOREIGN"_text, {entry.name});
  }
  return std::nullopt;
}

}  // namespace

int CarryForward(const std::string& directory, const Journal& journal, FileSystem& files, Folder* staging,
                 bool resuming, std::vector<Message>& warnings, std::vector<std::string>* left) {
  const auto leave = [&](const Journal::Entry& entry) {
    if (left != nullptr) left->push_back(entry.name);
  };
  // Every step of a resumed journal is taken on the files it was written for, or not at all.
  const auto take = [&](const Journal::Entry& entry, const std::function<void()>& step) {
    if (!resuming) return step();
    try {
      step();
    } catch (const WriteError&) {
      leave(entry);
    }
  };

  int placed = 0;
  for (const Journal::Entry& entry : journal.entries) {
    if (entry.step == Journal::Step::kRemove) continue;
    const std::string target = directory + entry.name;
    if (resuming) {
      const EntryStatus staged = staging != nullptr ? staging->Status(entry.name) : EntryStatus{};
      if (staged.kind == EntryKind::kNothing) continue;  // put in place by the run before
      const EntryStatus now = files.Status(target);
      // A file written over in place stays the same file while its bytes change.
      const bool oldStill = entry.step == Journal::Step::kInstall ? now.kind == EntryKind::kNothing
                            : entry.step == Journal::Step::kWriteOver
                                ? entry.old.SameFile(now.identity)
                                : now.kind == EntryKind::kNothing || entry.old.Matches(now.identity);
      if (staged.kind != EntryKind::kFile || !entry.staged.Matches(staged.identity) || !oldStill ||
          (now.kind != EntryKind::kNothing && !now.replaceable)) {
        leave(entry);
        continue;
      }
    }
    bool done = false;
    take(entry, [&] {
      if (entry.step == Journal::Step::kWriteOver) {
        const std::optional<std::string> bytes = staging->Read(entry.name, staging->Status(entry.name).size);
        if (!bytes) throw WriteError(target, Message("IDS_NOT_READ_BACK"_text));
        std::unique_ptr<OutputFile> file = files.OpenToWriteOver(target);
        file->Write(*bytes);
        file->Sync();
        file->Close();
        staging->Remove(entry.name);
      } else {
        staging->MoveOut(entry.name, target);
      }
      done = true;
    });
    if (done) ++placed;
  }
  // The new project is whole on the disk before anything of the old one goes.
  files.SyncDirectory(directory);

  for (const Journal::Entry& entry : journal.entries) {
    if (entry.step != Journal::Step::kRemove) continue;
    const std::string target = directory + entry.name;
    try {
      if (resuming) {
        const EntryStatus now = files.Status(target);
        if (now.kind == EntryKind::kNothing) continue;
        if (!entry.old.Matches(now.identity)) {
          leave(entry);
          continue;
        }
      }
      files.Remove(target);
    } catch (const WriteError& e) {
      warnings.push_back(Message("IDS_OLD_FILE_NOT_REMOVED"_text, {e.Path(), e.Reason()}));
    }
  }
  return placed;
}

std::unique_ptr<DirectoryLock> LockOutputDirectory(const std::string& directory, FileSystem& files,
                                                   const std::function<void(const Message&)>& notice,
                                                   const std::function<void()>& waiting) {
  std::unique_ptr<DirectoryLock> lock = files.Lock(
      directory + std::string(kLockName), kLockPatience,
      [&] { notice(Message("IDS_WAITING_FOR_OTHER"_text, {directory})); },
      [&] {
        if (waiting) waiting();
        StopIfRequested();
      });
  if (!lock) {
    throw WriteError(directory,
                     Message("IDS_LOCK_PATIENCE_OVER"_text, {std::to_string(kLockPatience.count())}));
  }
  return lock;
}

Recovery RecoverDirectory(const std::string& directory, FileSystem& files) {
  Recovery recovery;
  const std::string journalPath = directory + std::string(kJournalName);
  const std::vector<std::string> listed = files.List(directory);
  std::vector<std::string> stagingFolders;
  std::size_t entries = listed.size();
  for (const std::string& name : listed) {
    if (name.starts_with(kStagingPrefix)) {
      stagingFolders.push_back(name);
      if (std::unique_ptr<Folder> folder = files.OpenFolder(directory + name))
        entries += folder->List().size();
    } else if (name.starts_with(kReplacingPrefix)) {
      // What an older version left beside a file it was replacing: never the file itself.
      const EntryStatus status = files.Status(directory + name);
      if (status.kind == EntryKind::kFile && status.ours) {
        files.Remove(directory + name);
        recovery.outcome = Recovery::Outcome::kUndone;
      }
    }
  }

  std::optional<std::string> liveFolder;  // the staging folder of a journal being carried forward
  const EntryStatus journalStatus = files.Status(journalPath);
  if (journalStatus.kind != EntryKind::kNothing) {
    if (!journalStatus.ours &&
        (journalStatus.kind == EntryKind::kFile || journalStatus.kind == EntryKind::kReadOnlyFile)) {
      // Another user's run stopped here: its journal is theirs to finish, never ours.
      throw WriteError(journalPath, Message("IDS_ANOTHER_USERS_JOURNAL"_text, {directory}));
    }
    const std::size_t limit = std::max(kLeastJournalBytes, Journal::MaxBytes(entries));
    std::optional<Message> why = NotOwn(journalStatus, false);
    std::optional<std::string> text;
    if (!why && journalStatus.size > limit) why = Message("IDS_JOURNAL_TOO_LARGE"_text);
    if (!why) {
      text = files.Read(journalPath, limit, true);
      if (!text) why = Message("IDS_JOURNAL_UNREADABLE"_text);
    }
    std::optional<Journal> journal;
    if (!why) {
      switch (Journal::Read(*text)) {
        case Journal::Reading::kWhole:
          journal = Journal::Parse(*text);
          why = NotCarried(*journal);
          break;
        case Journal::Reading::kCutShort:
          // The run stopped before its commit point: nothing outside its staging folder changed.
          files.Remove(journalPath);
          recovery.outcome = Recovery::Outcome::kUndone;
          break;
        case Journal::Reading::kOlder:
          why = Message("IDS_JOURNAL_OF_OLDER_VERSION"_text);
          break;
        case Journal::Reading::kNotOne:
          why = Message("IDS_NOT_A_JOURNAL"_text);
          break;
      }
    }
    if (why) {
      const std::string aside = SetAside(directory, files, *why);
      recovery.outcome = Recovery::Outcome::kSetAside;
      recovery.warnings.push_back(Message("IDS_JOURNAL_SET_ASIDE"_text, {journalPath, *why, aside}));
    } else if (journal) {
      // A journal of ours: its staging folder must be ours too, or nothing staged is taken from it.
      const std::string folderPath = directory + journal->folder;
      std::unique_ptr<Folder> staging = files.OpenFolder(folderPath);
      const bool folderThere = files.Kind(folderPath) != EntryKind::kNothing;
      std::vector<std::string> left;
      if (folderThere && !staging) {
        for (const Journal::Entry& entry : journal->entries) left.push_back(entry.name);
      } else {
        recovery.filesPutInPlace =
            CarryForward(directory, *journal, files, staging.get(), true, recovery.warnings, &left);
        liveFolder = journal->folder;
      }
      staging.reset();
      if (left.empty()) {
        files.Remove(journalPath);
        recovery.outcome = Recovery::Outcome::kCarriedForward;
      } else {
        std::vector<Message> names;
        for (const std::string& name : left) names.push_back(Message(name));
        const Message what =
            Message("IDS_FILES_LEFT"_text,
                    {CountOf(left.size(), "IDS_ONE_FILE"_text, "IDS_FILES"_text), SeriesOf(names)});
        recovery.outcome = Recovery::Outcome::kSetAside;
        try {
          const std::string aside = SetAside(directory, files, what);
          // What it had staged and did not put in place stays where the user sees it, beside the journal.
          const std::optional<std::string> staged =
              liveFolder ? KeepStaged(directory, *liveFolder, files) : std::nullopt;
          recovery.warnings.push_back(
              staged ? Message("IDS_JOURNAL_NOT_FINISHED_STAGED"_text, {directory, what, aside, *staged})
                     : Message("IDS_JOURNAL_NOT_FINISHED"_text, {directory, what, aside}));
        } catch (const WriteError& e) {
          // Files were put in place already: the run goes on and says what is left.
          recovery.warnings.push_back(e.Said());
        }
      }
    }
  }

  // What is left of staging folders (the carried-forward one, emptied of what it put in place, included).
  for (const std::string& name : stagingFolders) {
    const std::size_t before = recovery.warnings.size();
    RemoveStagingFolder(directory, name, files, recovery.warnings);
    if (recovery.outcome == Recovery::Outcome::kNothingToDo && recovery.warnings.size() == before &&
        liveFolder != name)
      recovery.outcome = Recovery::Outcome::kUndone;
  }
  if (recovery.outcome != Recovery::Outcome::kNothingToDo) files.SyncDirectory(directory);
  return recovery;
}

}  // namespace kwc2hx
