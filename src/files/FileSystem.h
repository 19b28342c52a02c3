#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/DirectoryLock.h"
#include "files/EntryStatus.h"
#include "files/ExistingFile.h"
#include "files/FileNames.h"
#include "files/FileSink.h"
#include "files/Folder.h"

namespace kwc2hx {

// The file system as the project writer needs it to stage a project, make it durable and put it in
// place whole. Paths are the platform's own; a project's file names are Windows-1252 texts, which
// Names() turns into the platform's names (UTF-8 on Linux, the same bytes on Windows). Every operation
// throws WriteError naming the path when the system refuses it, unless it says otherwise.
class FileSystem : public FileSink {
 public:
  // Creates `path` only when nothing the system takes for the same name is there (its case rules,
  // short names); nullptr when something is. `hidden` hides it where the name alone does not.
  // `replacing`: the old file it is to replace, whose permissions it is born with, and its owner and group
  // as far as this user may give them, so that a private project is never readable by others; without
  // one, a new file gets what the user's settings give it.
  virtual std::unique_ptr<OutputFile> CreateNew(const std::string& path, bool hidden = false,
                                                const EntryStatus* replacing = nullptr) = 0;
  // Opens the plain file at `path` to write it over in place, emptied first; never through a link:
  // a link or anything but a plain file there throws.
  virtual std::unique_ptr<OutputFile> OpenToWriteOver(const std::string& path) = 0;
  // The names of the entries of `directory` (which ends in a separator), without "." and "..".
  virtual std::vector<std::string> List(const std::string& directory) = 0;
  // The whole of a plain file, or nothing when it cannot be read or holds more than `limit` bytes, which
  // it then does not read; never throws WriteError. `ownPlainFile`: nothing also when `path` is a link
  // or a file of another user.
  virtual std::optional<std::string> Read(const std::string& path, std::uint64_t limit,
                                          bool ownPlainFile = false) = 0;
  // The plain file of this user's own at `path`, open for reading, not through a link; nothing when
  // anything else is there or it cannot be opened. Never throws WriteError. A system that cannot say
  // gives nothing: every file is then staged.
  virtual std::unique_ptr<ExistingFile> OpenExisting(const std::string& path);
  // What stands at `path`, the entry itself, not what a link there points to.
  virtual EntryStatus Status(const std::string& path) = 0;
  EntryKind Kind(const std::string& path) { return Status(path).kind; }
  // Renames `from` to `to` in one step, replacing a file or link at `to`.
  virtual void Replace(const std::string& from, const std::string& to) = 0;
  virtual void Remove(const std::string& path) = 0;
  // Creates the directory `path` (no separator at its end), hidden where the system can hide it and
  // open to this user alone; false when something is there already.
  virtual bool MakeHiddenDirectory(const std::string& path) = 0;
  // Opens the directory `path` (no separator at its end) for the work inside it, when it is a directory
  // of this user's own, not a link nor anything else; nothing otherwise. A system without directory
  // handles works by path (PathFolder).
  virtual std::unique_ptr<Folder> OpenFolder(const std::string& path);
  // Why `path` is no folder OpenFolder opens: "it is a symbolic link", "it belongs to another user".
  Message WhyNoFolder(const std::string& path);
  // Removes the empty directory `path`.
  virtual void RemoveEmptyDirectory(const std::string& path) = 0;

  // Waits until the disk holds every file created by CreateNew in `folder` (no separator at its end)
  // and closed, and the folder's entries. One wait for them all: the files were handed to the disk as
  // they were closed.
  virtual void SyncFolder(const std::string& folder) = 0;
  // Waits until the disk holds the entries of `directory` (ending in a separator) as they are now:
  // what was created, renamed or removed in it.
  virtual void SyncDirectory(const std::string& directory) = 0;

  // Takes the lock file `path` for this run alone, waiting while another run holds it; calls `waiting`
  // once when it must wait, and `stopRequested` while it waits, which may throw to give up. Nothing
  // when it has waited `patience` in vain. Where the system cannot lock files, the run goes on unlocked.
  virtual std::unique_ptr<DirectoryLock> Lock(const std::string& path, std::chrono::milliseconds patience,
                                              const std::function<void()>& waiting,
                                              const std::function<void()>& stopRequested) = 0;

  // How the project's Windows-1252 names are this system's file names.
  virtual const FileNames& Names() const = 0;
};

// The platform's own file system.
std::unique_ptr<FileSystem> MakePlatformFileSystem();

}  // namespace kwc2hx
