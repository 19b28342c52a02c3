#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "files/EntryStatus.h"
#include "files/FileSink.h"

namespace kwc2hx {

// A directory opened once, for the work inside it: every operation names one entry of it, and a link or
// another directory put in its place afterwards does not redirect them (on Linux every operation goes
// through the directory's handle; on Windows the handle keeps the folder from being moved or removed).
// Operations throw WriteError naming the entry's path when the system refuses them.
class Folder {
 public:
  virtual ~Folder() = default;

  // The folder's path, without a separator at its end.
  virtual const std::string& Path() const = 0;
  // The path of the entry `name`, for messages.
  std::string PathOf(const std::string& name) const { return Path() + Separator() + name; }
  virtual char Separator() const = 0;

  virtual std::vector<std::string> List() = 0;
  virtual EntryStatus Status(const std::string& name) = 0;
  // Which file `name` is, and no more: one look, for each staged file at the commit point.
  virtual FileIdentity Identity(const std::string& name) { return Status(name).identity; }
  // Creates `name` exclusively, born like the file it is `replacing` (FileSystem::CreateNew); nullptr when
  // a name the system takes for it is there.
  virtual std::unique_ptr<OutputFile> CreateNew(const std::string& name, const EntryStatus* replacing) = 0;
  // The bytes of the plain file `name`, not through a link, when there are at most `limit`.
  virtual std::optional<std::string> Read(const std::string& name, std::uint64_t limit) = 0;
  // Renames `name` to the path `to` outside the folder in one step, replacing a file or link there.
  virtual void MoveOut(const std::string& name, const std::string& to) = 0;
  virtual void Remove(const std::string& name) = 0;
  // The folder `name` in it, when it is one of this user's own; nothing otherwise.
  virtual std::unique_ptr<Folder> OpenFolder(const std::string& name) = 0;
  virtual void RemoveEmptyFolder(const std::string& name) = 0;
  // Waits until the disk holds every file created in the folder and closed, and its entries.
  virtual void Sync() = 0;
};

}  // namespace kwc2hx
