#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "writer/FileSystem.h"
#include "writer/WriteError.h"

namespace kwc2hx {

// A staged file's name is one the file system takes for another staged file's (its case rules, short
// names): the part that asked for it must take another stem.
class NameTaken : public std::runtime_error {
 public:
  explicit NameTaken(const std::string& name) : std::runtime_error("the name " + name + " is taken") {}
};

// The files of one project, written first in a hidden folder inside the output directory (the same
// volume, so that a rename puts a file in place) under their final names, then put in place together:
// each old file of the same name is moved aside into the folder, so that it can be put back, then the
// staged file is moved in without replacing anything. An old file that cannot be moved because another
// program holds it open (Hangarix keeps the project it shows open, letting others read and write) is
// copied aside instead and written over in place. Until Commit succeeds nothing outside the folder
// changes for good; Abandon puts everything back and removes the folder.
class StagingFolder : public FileSink {
 public:
  // Makes the folder in `directory` (ending in a separator).
  StagingFolder(std::string directory, FileSystem& files);
  ~StagingFolder() override;
  StagingFolder(const StagingFolder&) = delete;
  StagingFolder& operator=(const StagingFolder&) = delete;

  // Creates the staged file `name` (Windows-1252); throws NameTaken when a staged file already has
  // a name the system takes for it.
  std::unique_ptr<OutputFile> Create(const std::string& name) override;
  // How many files were staged; Discard(mark) removes those staged after.
  std::size_t Mark() const { return staged_.size(); }
  void Discard(std::size_t mark);

  // Puts every staged file in place. Before anything moves, a read-only file or something other than a
  // file where a staged file must go ends it with WriteError; only the names `listed` (Windows-1252)
  // says the directory held are looked at, as nothing else is there to replace. Throws WriteError when
  // a move fails; the caller then calls Abandon.
  void Commit(const std::function<bool(const std::string&)>& listed);
  // After Commit: removes the old files moved aside and the folder; what cannot be removed becomes a
  // warning.
  void Finish(std::vector<std::string>& warnings) noexcept;
  // Before or during Commit: puts back what was moved and removes everything staged and the folder. False
  // when something could not be put back or removed; `problem` then says what.
  bool Abandon(std::string& problem) noexcept;

  // The output directory's path for a staged path, for messages; other paths as they are.
  std::string FinalPath(const std::string& path) const;

 private:
  struct Staged {
    std::string name;  // the platform's name
    std::string text;  // the Windows-1252 name
    bool replaces = false;
    bool movedAside = false;
    bool inPlace = false;
    bool copiedAside = false;  // the old file's bytes are in its aside path; it stays where it is
    bool writtenOver = false;  // the old file now holds the staged file's bytes
  };

  std::string StagedPath(const Staged& file) const { return folder_ + separator_ + file.name; }
  std::string TargetPath(const Staged& file) const { return directory_ + file.name; }
  std::string AsidePath(const Staged& file) const { return aside_ + separator_ + file.name; }
  // Writes `bytes` into `path`, creating it anew or replacing what it holds.
  void WriteWhole(const std::string& path, const std::string& bytes, bool createNew);
  // The old file cannot be moved: keeps a copy of it aside and writes the staged file over it.
  void WriteOver(Staged& file, const WriteError& moveError);

  std::string directory_;
  FileSystem& files_;
  char separator_;
  std::string folder_;  // without a separator at its end
  std::string aside_;   // the folder's subfolder for old files; empty until made
  std::vector<Staged> staged_;
  bool committed_ = false;
  bool finished_ = false;
};

}  // namespace kwc2hx
