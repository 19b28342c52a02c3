#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "writer/FileSink.h"

namespace kwc2hx {

// What stands at a path, as far as the writer cares.
enum class EntryKind {
  kNothing,
  kFile,
  kReadOnlyFile,  // a file we may not change or replace
  kOther,         // a directory, a device or anything else that is not a plain file
};

// The file system as the project writer needs it to stage a project and put it in place whole. Paths
// are the platform's own; a project's file names are Windows-1252 texts, which FileName turns into the
// platform's names (UTF-8 on Linux, the same bytes on Windows). Every operation throws WriteError
// naming the path when the system refuses it, unless it says otherwise.
class FileSystem : public FileSink {
 public:
  // Creates `path` only when nothing the system takes for the same name is there (its case rules,
  // short names); nullptr when something is.
  virtual std::unique_ptr<OutputFile> CreateNew(const std::string& path) = 0;
  // The names of the entries of `directory` (which ends in a separator), without "." and "..".
  virtual std::vector<std::string> List(const std::string& directory) = 0;
  // The whole of a file, or nothing when it cannot be read; never throws WriteError.
  virtual std::optional<std::string> Read(const std::string& path) = 0;
  virtual EntryKind Kind(const std::string& path) = 0;
  // Renames the file `from` to `to`, which must not exist: an existing `to` is never replaced.
  virtual void Move(const std::string& from, const std::string& to) = 0;
  virtual void Remove(const std::string& path) = 0;
  // Creates the directory `path` (no separator at its end), hidden where the system can hide it; false
  // when something is there already.
  virtual bool MakeHiddenDirectory(const std::string& path) = 0;
  // Removes the empty directory `path`.
  virtual void RemoveEmptyDirectory(const std::string& path) = 0;

  // The platform's name for a Windows-1252 file name.
  virtual std::string FileName(std::string_view windows1252) const = 0;
  // The Windows-1252 text of one of the platform's file names; nothing when it has none.
  virtual std::optional<std::string> NameText(std::string_view fileName) const = 0;
};

// The platform's own file system.
std::unique_ptr<FileSystem> MakePlatformFileSystem();

}  // namespace kwc2hx
