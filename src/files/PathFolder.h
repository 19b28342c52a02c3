#pragma once

#include <string>

#include "files/FileSystem.h"
#include "files/Folder.h"

namespace kwc2hx {

// A folder worked in by the paths of its entries, for a system without directory handles (and the
// in-memory double): what it holds is checked as it is reached, the folder itself once, when opened.
class PathFolder : public Folder {
 public:
  PathFolder(std::string path, char separator, FileSystem& files)
      : path_(std::move(path)), separator_(separator), files_(files) {}

  const std::string& Path() const override { return path_; }
  char Separator() const override { return separator_; }
  std::vector<std::string> List() override { return files_.List(path_ + separator_); }
  EntryStatus Status(const std::string& name) override { return files_.Status(PathOf(name)); }
  std::unique_ptr<OutputFile> CreateNew(const std::string& name, const EntryStatus* replacing) override {
    return files_.CreateNew(PathOf(name), false, replacing);
  }
  std::optional<std::string> Read(const std::string& name, std::uint64_t limit) override {
    return files_.Read(PathOf(name), limit, true);
  }
  void MoveOut(const std::string& name, const std::string& to) override { files_.Replace(PathOf(name), to); }
  void Remove(const std::string& name) override { files_.Remove(PathOf(name)); }
  std::unique_ptr<Folder> OpenFolder(const std::string& name) override;
  void RemoveEmptyFolder(const std::string& name) override { files_.RemoveEmptyDirectory(PathOf(name)); }
  void Sync() override { files_.SyncFolder(path_); }

 private:
  std::string path_;
  char separator_;
  FileSystem& files_;
};

}  // namespace kwc2hx
