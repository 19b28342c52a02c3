/*
 * Brings an output directory out of a half-taken change. RecoverDirectory reads the journal: one
 * that parses and holds only plain names goes to CarryForward with `resuming` set; otherwise the
 * staging folders are removed, and then the journal that could not be used. CarryForward also
 * serves a fresh commit, with `resuming` false, and then does without the looks at what is already
 * done. The lock from LockOutputDirectory has to be held throughout, since entries are looked at
 * first and acted on later.
 */
#include "files/Recovery.h"

#include <optional>

#include "files/StopRequest.h"
#include "files/WriteError.h"
#include "texts/TextIds.h"

namespace kwc2hx {

namespace {

// A name the journal may hold: one entry of the directory itself.
bool IsPlainName(const std::string& name) {
  // Both separators are refused on every platform, so a name joined to the directory stays an
  // entry directly in it.
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

// Removes the staging folder `path` with what it holds. An earlier version of the writer moved old files
// aside into a folder "replaced" in it and was stopped before it could put them back: each goes back
// where its name is free.
void RemoveStagingFolder(const std::string& directory, const std::string& path, char separator,
                         FileSystem& files) {
  for (const std::string& name : files.List(path + separator)) {
    const std::string inside = path + separator + name;
    // What is not kOther is deleted as a file; kOther is taken for a folder, whose entries are
    // dealt with before it can be removed as empty.
    if (files.Kind(inside) != EntryKind::kOther) {
      files.Remove(inside);
      continue;
    }
    for (const std::string& old : files.List(inside + separator)) {
      const std::string aside = inside + separator + old;
      // A name in use belongs to a newer file, so the one set aside is dropped instead of
      // replacing it.
      if (files.Kind(directory + old) == EntryKind::kNothing) {
        files.Replace(aside, directory + old);
      } else {
        files.Remove(aside);
      }
    }
    files.RemoveEmptyDirectory(inside);
  }
  files.RemoveEmptyDirectory(path);
}

}  // namespace

int CarryForward(const std::string& directory, const Journal& journal, FileSystem& files, bool resuming,
                 std::vector<Message>& warnings) {
  const char separator = directory.empty() ? '/' : directory.back();
  const std::string folder = directory + journal.folder;
  const auto staged = [&](const Journal::Entry& entry) { return folder + separator + entry.name; };
  // A staged file leaves the folder as the last act of its step, so when resuming, a missing one
  // means the step was taken. A fresh commit has just staged them all and needs no look.
  const auto stillStaged = [&](const Journal::Entry& entry) {
    return !resuming || files.Kind(staged(entry)) != EntryKind::kNothing;
  };

  // Counts what this call places; files an earlier run had already moved are not included.
  int placed = 0;
  for (const Journal::Entry& entry : journal.entries) {
    if (entry.step == Journal::Step::kRemove || !stillStaged(entry)) continue;
    const std::string target = directory + entry.name;
    if (entry.step == Journal::Step::kWriteOver) {
      const std::optional<std::string> bytes = files.Read(staged(entry));
      if (!bytes) throw WriteError(target, Message(IDS_NOT_READ_BACK));
      std::unique_ptr<OutputFile> file = files.OpenToWriteOver(target);
      file->Write(*bytes);
      file->Sync();
      file->Close();
      // Removed only after the target is written and synced: a run stopped in the middle still
      // finds the staged bytes and writes them over again.
      files.Remove(staged(entry));
    } else {
      files.Replace(staged(entry), target);
    }
    ++placed;
  }
  // The new project is whole on the disk before anything of the old one goes.
  files.SyncDirectory(directory);

  for (const Journal::Entry& entry : journal.entries) {
    if (entry.step != Journal::Step::kRemove) continue;
    const std::string target = directory + entry.name;
    // The try stands inside the loop, so one old file that will not go does not keep the others
    // from being removed.
    try {
      // When resuming, an earlier run may already have removed this file.
      if (!resuming || files.Kind(target) != EntryKind::kNothing) files.Remove(target);
    } catch (const WriteError& e) {
      warnings.push_back(Message(IDS_OLD_FILE_NOT_REMOVED, {e.Path(), e.Reason()}));
    }
  }
  try {
    // Every staged file has left it, unless an earlier run was stopped with more there.
    if (resuming) {
      RemoveStagingFolder(directory, folder, separator, files);
    } else {
      files.RemoveEmptyDirectory(folder);
    }
  } catch (const WriteError& e) {
    // Only a warning, as the new files are in place by now. The folder keeps its prefix, by which
    // RecoverDirectory finds it in a later run.
    warnings.push_back(Message(IDS_STAGING_NOT_REMOVED, {folder, e.Reason(), e.Path()}));
  }
  // The journal goes last: a run stopped anywhere above leaves it there, and the next run takes up
  // the remaining steps.
  files.Remove(directory + std::string(kJournalName));
  files.SyncDirectory(directory);
  return placed;
}

std::unique_ptr<DirectoryLock> LockOutputDirectory(const std::string& directory, FileSystem& files,
                                                   const std::function<void(const Message&)>& notice,
                                                   const std::function<void()>& waiting) {
  std::unique_ptr<DirectoryLock> lock = files.Lock(
      directory + std::string(kLockName), kLockPatience,
      [&] { notice(Message(IDS_WAITING_FOR_OTHER, {directory})); },
      [&] {
        // `waiting` may be empty, and calling an empty std::function throws; `notice` is not
        // tested, so the caller has to give one.
        if (waiting) waiting();
        StopIfRequested();
      });
  if (!lock) {
    throw WriteError(directory, Message(IDS_LOCK_PATIENCE_OVER, {std::to_string(kLockPatience.count())}));
  }
  return lock;
}

Recovery RecoverDirectory(const std::string& directory, FileSystem& files) {
  Recovery recovery;
  const char separator = directory.empty() ? '/' : directory.back();
  const std::string journalPath = directory + std::string(kJournalName);
  if (files.Kind(journalPath) != EntryKind::kNothing) {
    const std::optional<std::string> text = files.Read(journalPath);
    if (!text) throw WriteError(journalPath, Message(IDS_JOURNAL_UNREADABLE));
    std::optional<Journal> journal = Journal::Parse(*text);
    // The folder is going to be emptied and removed, so a journal naming anything but a staging
    // folder is not followed.
    bool plain = journal && IsPlainName(journal->folder) && journal->folder.starts_with(kStagingPrefix);
    for (const Journal::Entry& entry : journal ? journal->entries : std::vector<Journal::Entry>{})
      plain = plain && IsPlainName(entry.name);
    if (plain) {
      recovery.outcome = Recovery::Outcome::kCarriedForward;
      try {
        recovery.filesPutInPlace = CarryForward(directory, *journal, files, true, recovery.warnings);
      } catch (const WriteError& e) {
        // The path stays that of the failed step; the message wraps its reason, and the journal is
        // still there for another try.
        throw WriteError(e.Path(), Message(IDS_FINISHED_BY_NEXT_TRY, {e.Reason()}));
      }
      return recovery;
    }
    // Cut short: the run stopped before its commit point, and nothing outside its staging folder changed.
    recovery.outcome = Recovery::Outcome::kUndone;
  }
  bool removed = false;
  for (const std::string& name : files.List(directory)) {
    if (!name.starts_with(kStagingPrefix) || files.Kind(directory + name) != EntryKind::kOther) continue;
    RemoveStagingFolder(directory, directory + name, separator, files);
    removed = true;
  }
  // Removed after the folders, so an undoing that is itself interrupted meets the same journal and
  // starts again.
  if (recovery.outcome == Recovery::Outcome::kUndone) files.Remove(journalPath);
  // Staging folders without a journal also count as an undone run.
  if (removed) recovery.outcome = Recovery::Outcome::kUndone;
  if (recovery.outcome != Recovery::Outcome::kNothingToDo) files.SyncDirectory(directory);
  return recovery;
}

}  // namespace kwc2hx
