#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "files/FileSystem.h"
#include "files/WriteError.h"

namespace kwc2hx::test {

// The process stopped dead here, as by a kill or a power cut: the double changes nothing from now on.
struct SimulatedCrash {
  int operation;
};

// Files and directories kept in memory, by full path; a directory is there when it was made or holds
// something. Every operation (each of the file system's and write, flush, sync, close) is counted, and
// the one with the number `failAt` (from 1) fails as a full disk would: it throws WriteError, or reads
// nothing. The one with the number `crashAt` stops the process: it and every later one throws
// SimulatedCrash and changes nothing, until Restart. What the disk holds is kept apart from what the
// system shows, as a strict file system keeps it: a file's bytes reach the disk when it is synced (alone
// or with its folder), and the entries' changes (creations, renames, removals, in any directory) in the
// order they were made, all of them up to a directory's sync. Restart after a power cut brings back
// what the disk holds. Names are the same bytes as the project's texts.
class MemoryFileSystem : public FileSystem {
 public:
  struct File {
    std::string bytes;
    std::string flushed;  // what had reached the system at the last flush or close
    int inode = 0;        // which file this is, as renames carry it; 0 until the double gives it one
    int creations = 0;
    bool readOnly = false;
    bool held = false;  // open in another program that lets others read and write: cannot be moved or removed
    bool locked =
        false;  // open in another program that lets nobody in: cannot be moved, removed, read or written
    unsigned mode = 0644;
    bool foreign = false;  // another user's
  };

  std::unique_ptr<OutputFile> Create(const std::string& path) override;
  std::unique_ptr<OutputFile> CreateNew(const std::string& path, bool hidden = false,
                                        const EntryStatus* replacing = nullptr) override;
  std::unique_ptr<OutputFile> OpenToWriteOver(const std::string& path) override;
  std::vector<std::string> List(const std::string& directory) override;
  std::optional<std::string> Read(const std::string& path, std::uint64_t limit,
                                  bool ownPlainFile = false) override;
  // Each read of the file is an operation of its own, so that a failure or a crash can come at any of them.
  std::unique_ptr<ExistingFile> OpenExisting(const std::string& path) override;
  EntryStatus Status(const std::string& path) override;
  void Replace(const std::string& from, const std::string& to) override;
  void Remove(const std::string& path) override;
  bool MakeHiddenDirectory(const std::string& path) override;
  void RemoveEmptyDirectory(const std::string& path) override;
  void SyncFolder(const std::string& folder) override;
  void SyncDirectory(const std::string& directory) override;
  std::unique_ptr<DirectoryLock> Lock(const std::string& path, std::chrono::milliseconds patience,
                                      const std::function<void()>& waiting,
                                      const std::function<void()>& stopRequested) override;
  const FileNames& Names() const override { return SameBytesFileNames(); }

  // What the system takes for one name: two paths with the same key are the same entry for CreateNew,
  // Move and MakeHiddenDirectory. By default the bytes themselves.
  std::function<std::string(const std::string&)> sameName = [](const std::string& path) { return path; };

  // Everything in the double, for comparing its state before and after a run.
  struct Contents {
    std::map<std::string, std::string> files;
    std::set<std::string> directories;
    bool operator==(const Contents&) const = default;
  };
  Contents Snapshot() const;

  std::map<std::string, File> files;
  std::set<std::string> directories;  // without a separator at the end
  std::vector<std::string> created;   // paths in the order they were created
  int openFiles = 0;
  int maxOpenFiles = 0;
  int operations = 0;
  int failAt = 0;

  int crashAt = 0;
  bool crashed = false;
  // Lock: how many times another run still holds the directory when asked (each try is one wait).
  int heldByAnotherRun = 0;

  const std::string& Bytes(const std::string& path) const { return files.at(path).bytes; }
  bool Has(const std::string& path) const { return files.contains(path); }

  // All that is there now is on the disk, as after a quiet shutdown.
  void SyncEverything();
  // The process starts again after a crash. `powerCut`: the machine lost power as well, and what the
  // disk did not hold is gone; `extraChanges` entries' changes after the last directory sync reached the
  // disk all the same (a file system writes its log on its own from time to time), their files' bytes
  // only where they were synced.
  void Restart(bool powerCut, std::size_t extraChanges = 0);
  // How many changes of entries were made since the last directory sync.
  std::size_t ChangesSinceSync() const { return names_.size() - 1 - durableNames_; }

 private:
  friend class MemoryOutputFile;
  friend class MemoryExistingFile;
  void Count(const std::string& path) {
    if (crashed) throw SimulatedCrash{operations};
    ++operations;
    if (operations == crashAt) {
      crashed = true;
      throw SimulatedCrash{operations};
    }
    if (operations == failAt) throw WriteError(path, "disk full");
  }
  // Notes the entries as they are now, after a change of them.
  void Changed();
  int Inode(File& file);
  struct Entries {
    std::map<std::string, int> files;  // path -> inode
    std::set<std::string> directories;
  };
  std::vector<Entries> names_ = {Entries{}};  // the entries after each change, the first before any
  std::size_t durableNames_ = 0;              // the last of them on the disk
  std::map<int, std::string> disk_;           // what the disk holds of each file's bytes
  int nextInode_ = 1;
  // True when something the system takes for `path` is there.
  bool Taken(const std::string& path) const;
};

class MemoryOutputFile : public OutputFile {
 public:
  using File = MemoryFileSystem::File;
  MemoryOutputFile(MemoryFileSystem& sink, std::string path) : sink_(sink), path_(std::move(path)) {}
  ~MemoryOutputFile() override {
    if (open_) --sink_.openFiles;
  }
  void Write(std::string_view bytes) override {
    Require();
    sink_.Count(path_);
    sink_.files[path_].bytes.append(bytes);
  }
  void Flush() override {
    Require();
    sink_.Count(path_);
    sink_.files[path_].flushed = sink_.files[path_].bytes;
  }
  void Sync() override {
    Require();
    sink_.Count(path_);
    File& file = sink_.files[path_];
    file.flushed = file.bytes;
    sink_.disk_[sink_.Inode(file)] = file.bytes;
  }
  void Close() override {
    Require();
    open_ = false;
    --sink_.openFiles;
    sink_.Count(path_);
    sink_.files[path_].flushed = sink_.files[path_].bytes;
  }

 private:
  void Require() const {
    if (!open_) throw WriteError(path_, "used after it was closed");
  }
  MemoryFileSystem& sink_;
  std::string path_;
  bool open_ = true;
};

inline std::unique_ptr<OutputFile> MemoryFileSystem::Create(const std::string& path) {
  Count(path);
  if (const auto found = files.find(path); found != files.end() && found->second.locked)
    throw WriteError(path, "the file is in use by another program");
  const bool fresh = !files.contains(path);
  File& file = files[path];
  file.bytes.clear();
  file.flushed.clear();
  ++file.creations;
  Inode(file);
  if (fresh) Changed();
  created.push_back(path);
  maxOpenFiles = std::max(maxOpenFiles, ++openFiles);
  return std::make_unique<MemoryOutputFile>(*this, path);
}

// The lines of a file without their CR LF; fails the test's expectations if a line lacks one.
std::vector<std::string> SplitLines(const std::string& bytes);

}  // namespace kwc2hx::test
