#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "files/FileSystem.h"
#include "files/WriteError.h"
#include "texts/Message.h"

namespace kwc2hx {

// A staged file's name is one the file system takes for another staged file's (its case rules, short
// names): the part that asked for it must take another stem.
class NameTaken : public std::runtime_error {
 public:
  explicit NameTaken(const std::string& name) : std::runtime_error("the name " + name + " is taken") {}
};

// The files of one run, written first in a hidden folder inside the output directory (the same volume,
// so that a rename puts a file in place) under their final names, then committed together: every
// staged file is on the disk, then the journal says what is to change and is on the disk too. That is the
// commit point. Before it nothing outside the folder has changed, and Abandon (or the next run, after a
// crash) removes the folder. After it, the journal is carried forward: each staged file renamed over
// the old one of its name (an old file another program holds open, as Hangarix holds the project it
// shows, is written over in place instead), then the old files that are to go are removed.
class StagingFolder : public FileSink {
 public:
  // Makes the folder in `directory` (ending in a separator).
  StagingFolder(std::string directory, FileSystem& files);
  ~StagingFolder() override;
  StagingFolder(const StagingFolder&) = delete;
  StagingFolder& operator=(const StagingFolder&) = delete;

  // Creates the staged file `name` (Windows-1252); throws NameTaken when a staged file already has
  // a name the system takes for it, and Interrupted when the user asked the run to stop.
  std::unique_ptr<OutputFile> Create(const std::string& name) override;
  // How many files were staged; Discard(mark) removes those staged after.
  std::size_t Mark() const { return staged_.size(); }
  void Discard(std::size_t mark);

  // Commits the staged files and puts them in place. `existing` gives, for a staged file's Windows-1252
  // name, the platform's name of the entry the directory held under it (any letter case), when the run
  // may replace that entry; nothing for a name that was free. `removed` are the entries (platform names)
  // to remove once the new files are in place. Before the commit point, a read-only file or something
  // other than a file where a staged file must go, or a stop the user asked for, ends it with WriteError
  // or Interrupted and the caller calls Abandon. After it, a failure throws WriteError with
  // Committed() true: the next run finishes the work. What could not be tidied up goes into `warnings`.
  void Commit(const std::function<std::optional<std::string>(const std::string&)>& existing,
              const std::vector<std::string>& removed, std::vector<Message>& warnings);
  bool Committed() const { return committed_; }
  // Before the commit point: removes everything staged and the folder. False when something could not
  // be removed; `problem` then says what (the next run removes it).
  bool Abandon(Message& problem) noexcept;

  // The output directory's path for a staged path, for messages; other paths as they are.
  std::string FinalPath(const std::string& path) const;

 private:
  struct Staged {
    std::string name;  // the platform's name
    std::string text;  // the Windows-1252 name
  };

  std::string StagedPath(const Staged& file) const { return folder_ + separator_ + file.name; }
  std::string TargetPath(const Staged& file) const { return directory_ + file.name; }

  std::string directory_;
  FileSystem& files_;
  char separator_;
  std::string folderName_;
  std::string folder_;  // without a separator at its end
  std::vector<Staged> staged_;
  bool journalWritten_ = false;  // the journal file may be there, whole or not
  bool committed_ = false;
  bool abandoned_ = false;
};

}  // namespace kwc2hx
