#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "files/EntryStatus.h"
#include "files/FileSystem.h"
#include "files/Folder.h"
#include "files/Journal.h"
#include "files/WriteError.h"
#include "texts/Message.h"

namespace kwc2hx {

// A staged file's name is one the file system takes for another staged file's (its case rules, short
// names): the part that asked for it must take another stem.
class NameTaken : public std::runtime_error {
 public:
  explicit NameTaken(const std::string& name) : std::runtime_error("the name " + name + " is taken") {}
};

// The files of one run, written first in a hidden folder of this user's own inside the output directory
// (the same volume, so that a rename puts a file in place) under their final names, then committed
// together: every staged file is on the disk, then the journal says what is to change and is on the
// disk too. That is the commit point. Before it nothing outside the folder has changed, and Abandon (or
// the next run, after a crash) removes the folder. After it, the journal is carried forward: each staged
// file renamed over the old one of its name (an old file another program holds open, as Hangarix holds
// the project it shows, is written over in place instead), then the old files that are to go are
// removed. A run of one file needs no journal: its rename is its commit point. A file the directory already
// holds as the run would write it is not staged at all (ComparedFile): it is left as it is, named in no
// journal, and a run in which nothing differs makes no folder and writes no journal. Used by
// OutputTransaction.
class StagingFolder : public FileSink {
 public:
  // For a staged file's Windows-1252 name, the platform's name of the entry the directory held under it
  // (any letter case), when the run may replace that entry; nothing for a name that was free. Throws
  // WriteError when the entry is one the run must leave.
  using Existing = std::function<std::optional<std::string>(const std::string& name)>;

  // For the output directory `directory` (ending in a separator); the folder is made in it when the
  // first file is staged.
  StagingFolder(std::string directory, FileSystem& files, Existing existing);
  ~StagingFolder() override;
  StagingFolder(const StagingFolder&) = delete;
  StagingFolder& operator=(const StagingFolder&) = delete;

  // Creates the staged file `name` (Windows-1252), born with the permissions of the file it replaces;
  // where that is a plain file of this user's own, the file is first compared with it and staged only
  // when its bytes differ.
  // Throws NameTaken when a staged file already has a name the system takes for it, WriteError when
  // the file the directory holds there cannot be replaced by this user (read-only, a directory, another
  // user's in a folder that lets only owners remove), and Interrupted when the user asked the run to stop.
  std::unique_ptr<OutputFile> Create(const std::string& name) override;
  // The same for the platform's name `entry`, as a user typed it.
  std::unique_ptr<OutputFile> CreateEntry(const std::string& entry, const std::string& name);
  // How many files were created; Discard(mark) removes those created after.
  std::size_t Mark() const { return staged_.size(); }
  void Discard(std::size_t mark);
  // How many of the files created were found already as written, and left as they are.
  std::size_t UpToDate() const;

  // Commits the staged files and puts them in place. `removed` are the entries (platform names) to
  // remove once the new files are in place. Before the commit point a stop the user asked for ends it
  // with Interrupted, a failure with WriteError, and the caller calls Abandon. After it, a failure throws
  // WriteError with Committed() true: the next run finishes the work. What could not be tidied up goes
  // into `warnings`.
  void Commit(const std::vector<std::string>& removed, std::vector<Message>& warnings);
  bool Committed() const { return committed_; }
  // Before the commit point: removes everything staged and the folder. What could not be removed, when
  // something could not (the next run removes it).
  std::optional<Message> Abandon() noexcept;

  // The output directory's path for a staged path, for messages; other paths as they are.
  std::string FinalPath(const std::string& path) const;

 private:
  struct Staged {
    std::string name;                // the platform's name
    Journal::Step step;              // what becomes of the entry of that name in the directory
    std::optional<EntryStatus> old;  // the entry it replaces, as the run saw it
    bool inFolder = true;            // staged: the folder holds it (false while it is compared)
    bool upToDate = false;           // compared, and left as it was
  };

  std::string TargetPath(const std::string& name) const { return directory_ + name; }
  // The folder, made the first time a file is staged.
  Folder& Made();
  // The staged file `entry` for `name`, born like `old` when that is a plain file.
  std::unique_ptr<OutputFile> CreateStaged(const std::string& entry, const std::string& name,
                                           const std::optional<EntryStatus>& old);

  std::string directory_;
  FileSystem& files_;
  Existing existing_;
  bool othersMayAdd_ = false;  // other users may make entries in the directory
  std::string folderName_;
  std::string folderPath_;  // without a separator at its end
  std::unique_ptr<Folder> folder_;
  std::vector<Staged> staged_;
  std::vector<std::string> caseRemovals_;  // old names that differ from the new ones in letter case only
  bool journalWritten_ = false;            // the journal file may be there, whole or not
  bool committed_ = false;
  bool abandoned_ = false;
};

}  // namespace kwc2hx
