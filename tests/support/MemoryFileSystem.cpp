/*
 * Keeps two states side by side: what a running program sees (`files`, `directories`) and what
 * outlives a power cut (`disk_` for bytes by inode, `names_` for entries). Operations go through
 * Count before they change anything, so a simulated failure leaves the state alone. A change of
 * entries ends in Changed, which appends a snapshot to `names_`; syncing saves bytes, cuts
 * `names_` to its newest snapshot, or both, and Restart rebuilds the visible state from them.
 */
#include "support/MemoryFileSystem.h"

#include <gtest/gtest.h>

namespace kwc2hx::test {

namespace {

bool IsSeparator(char c) {
  return c == '/' || c == '\\';
}

// True when `path` lies directly in `directory`, which ends in a separator.
bool DirectlyIn(const std::string& path, const std::string& directory) {
  if (path.size() <= directory.size() || !path.starts_with(directory)) return false;
  for (std::size_t i = directory.size(); i < path.size(); ++i) {
    if (IsSeparator(path[i])) return false;
  }
  return true;
}

}  // namespace

// Compares keys one by one because the containers are ordered by the exact bytes: with a
// `sameName` that lowers the case, "Out.hx" is taken once "out.hx" is there.
bool MemoryFileSystem::Taken(const std::string& path) const {
  const std::string key = sameName(path);
  for (const auto& [name, file] : files) {
    if (sameName(name) == key) return true;
  }
  for (const std::string& name : directories) {
    if (sameName(name) == key) return true;
  }
  return false;
}

std::unique_ptr<OutputFile> MemoryFileSystem::CreateNew(const std::string& path, bool,
                                                        const EntryStatus* replacing) {
  // Either way out counts one operation: here when the name is taken, inside Create when it is
  // not.
  if (Taken(path)) {
    Count(path);
    return nullptr;
  }
  std::unique_ptr<OutputFile> file = Create(path);
  files[path].mode = replacing != nullptr ? replacing->mode : 0644;
  return file;
}

std::unique_ptr<OutputFile> MemoryFileSystem::OpenToWriteOver(const std::string& path) {
  Count(path);
  const auto found = files.find(path);
  if (found == files.end()) throw WriteError(path, "no such file");
  if (found->second.locked) throw WriteError(path, "the file is in use by another program");
  if (found->second.readOnly) throw WriteError(path, "permission denied");
  // The entry and its inode stay, so no snapshot is added, and `disk_` keeps the bytes of the last
  // sync for a power cut to bring back.
  found->second.bytes.clear();
  found->second.flushed.clear();
  maxOpenFiles = std::max(maxOpenFiles, ++openFiles);
  return std::make_unique<MemoryOutputFile>(*this, path);
}

// `directory` must end in a separator: for "out/", the file "out/a.hx" gives "a.hx" and
// "out/sub/b.hx" gives nothing.
std::vector<std::string> MemoryFileSystem::List(const std::string& directory) {
  Count(directory);
  std::vector<std::string> names;
  for (const auto& [path, file] : files) {
    if (DirectlyIn(path, directory)) names.push_back(path.substr(directory.size()));
  }
  for (const std::string& path : directories) {
    if (DirectlyIn(path, directory)) names.push_back(path.substr(directory.size()));
  }
  return names;
}

std::optional<std::string> MemoryFileSystem::Read(const std::string& path, std::uint64_t limit,
                                                  bool ownPlainFile) {
  try {
    Count(path);
  } catch (const WriteError&) {
    return std::nullopt;
  }
  const auto found = files.find(path);
  // A file of exactly `limit` bytes is still read; a larger one gives nothing rather than its
  // beginning.
  if (found == files.end() || found->second.locked || found->second.bytes.size() > limit) return std::nullopt;
  if (ownPlainFile && found->second.foreign) return std::nullopt;
  return found->second.bytes;
}

// The file as it was when opened: its bytes stay what the handle reads while nobody writes them.
class MemoryExistingFile : public ExistingFile {
 public:
  MemoryExistingFile(MemoryFileSystem& files, std::string path, EntryStatus status, std::string bytes)
      : files_(files), path_(std::move(path)), status_(status), bytes_(std::move(bytes)) {}
  const EntryStatus& Status() const override { return status_; }
  std::size_t ReadAt(std::uint64_t offset, char* data, std::size_t size) override {
    files_.Count(path_);
    // Tested first because the unsigned subtraction below would wrap. With 10 bytes, offset 8 and
    // size 4 give n = 2.
    if (offset >= bytes_.size()) return 0;
    const std::size_t n = std::min<std::size_t>(size, bytes_.size() - static_cast<std::size_t>(offset));
    std::copy_n(bytes_.data() + offset, n, data);
    return n;
  }
  // The file of the handle is found by its inode wherever it is now; gone from every name, nobody can
  // write it any more.
  bool Unchanged() override {
    // Not counted, so this check does not shift the numbers that `failAt` and `crashAt` refer to.
    for (const auto& [path, file] : files_.files) {
      if (static_cast<std::uint64_t>(file.inode) == status_.identity.index) return file.bytes == bytes_;
    }
    return true;
  }

 private:
  MemoryFileSystem& files_;
  std::string path_;
  EntryStatus status_;
  std::string bytes_;
};

std::unique_ptr<ExistingFile> MemoryFileSystem::OpenExisting(const std::string& path) {
  try {
    // Counts the one operation of opening, and throws for a locked file, which ends as null below.
    const EntryStatus status = Status(path);
    if (status.kind != EntryKind::kFile && status.kind != EntryKind::kHeldFile &&
        status.kind != EntryKind::kReadOnlyFile)
      return nullptr;
    if (!status.ours) return nullptr;
    return std::make_unique<MemoryExistingFile>(*this, path, status, files.at(path).bytes);
  } catch (const WriteError&) {
    return nullptr;
  }
}

EntryStatus MemoryFileSystem::Status(const std::string& path) {
  Count(path);
  EntryStatus status;
  if (directories.contains(path)) {
    status.kind = EntryKind::kOther;
    status.directory = true;
    return status;
  }
  const auto found = files.find(path);
  if (found == files.end()) return status;
  File& file = found->second;
  if (file.locked) throw WriteError(path, "the file is in use by another program");
  status.kind = file.readOnly ? EntryKind::kReadOnlyFile
                : file.held   ? EntryKind::kHeldFile
                              : EntryKind::kFile;
  // The inode and the size: what a crash and a power cut keep of a synced file.
  status.identity = {FileIdentity::System::kPosix, 1, static_cast<std::uint64_t>(Inode(file)),
                     file.bytes.size(), 0};
  status.size = file.bytes.size();
  status.mode = file.mode;
  status.ours = !file.foreign;
  return status;
}

void MemoryFileSystem::Replace(const std::string& from, const std::string& to) {
  Count(from);
  const auto found = files.find(from);
  if (found == files.end()) throw WriteError(from, "no such file");
  if (found->second.held || found->second.locked)
    throw WriteError(from, "the file is in use by another program");
  if (directories.contains(to)) throw WriteError(to, "is a directory");
  if (const auto old = files.find(to); old != files.end() && (old->second.held || old->second.locked))
    throw WriteError(to, "the file is in use by another program");
  // Copied out and erased before the target is set, so that a file replaced by itself survives.
  // The copy carries the inode, which ties the synced bytes in `disk_` to the new name. One
  // Changed covers both names, so no snapshot shows the move half done.
  File moved = found->second;
  files.erase(found);
  files[to] = moved;
  Changed();
}

void MemoryFileSystem::Remove(const std::string& path) {
  Count(path);
  const auto found = files.find(path);
  if (found == files.end()) throw WriteError(path, "no such file");
  if (found->second.held || found->second.locked)
    throw WriteError(path, "the file is in use by another program");
  files.erase(found);
  Changed();
}

bool MemoryFileSystem::MakeHiddenDirectory(const std::string& path) {
  Count(path);
  if (Taken(path)) return false;
  directories.insert(path);
  Changed();
  return true;
}

void MemoryFileSystem::RemoveEmptyDirectory(const std::string& path) {
  Count(path);
  if (!directories.contains(path)) throw WriteError(path, "no such directory");
  for (const char separator : {'/', '\\'}) {
    // With the separator added, "out2/a" does not count as inside "out"; entries at any depth
    // below it do.
    const std::string inside = path + separator;
    for (const auto& [name, file] : files) {
      if (name.starts_with(inside)) throw WriteError(path, "directory not empty");
    }
    for (const std::string& name : directories) {
      if (name.starts_with(inside)) throw WriteError(path, "directory not empty");
    }
  }
  directories.erase(path);
  Changed();
}

void MemoryFileSystem::SyncFolder(const std::string& folder) {
  Count(folder);
  for (auto& [path, file] : files) {
    if (path.starts_with(folder + '/') || path.starts_with(folder + '\\')) disk_[Inode(file)] = file.bytes;
  }
  // Drops all snapshots but the newest, which becomes index 0 and the durable one. `names_` is
  // never empty, so end() - 1 is valid.
  names_.erase(names_.begin(), names_.end() - 1);
  durableNames_ = 0;
}

// Saves no bytes: a file created but never synced has a durable name after this, and comes back
// empty from a power cut.
void MemoryFileSystem::SyncDirectory(const std::string& directory) {
  Count(directory);
  names_.erase(names_.begin(), names_.end() - 1);
  durableNames_ = 0;
}

// With 2 in `heldByAnotherRun`, waiting is called once and stopRequested twice before the lock is
// given; a negative count gives null after one call of each.
std::unique_ptr<DirectoryLock> MemoryFileSystem::Lock(const std::string& path, std::chrono::milliseconds,
                                                      const std::function<void()>& waiting,
                                                      const std::function<void()>& stopRequested) {
  Count(path);
  if (heldByAnotherRun != 0) {
    waiting();
    while (heldByAnotherRun != 0) {
      stopRequested();
      if (heldByAnotherRun < 0) return nullptr;  // held for good: the patience runs out
      --heldByAnotherRun;
    }
  }
  return std::make_unique<DirectoryLock>();
}

int MemoryFileSystem::Inode(File& file) {
  // Numbers are not reused, so bytes that `disk_` keeps for a removed file cannot pass for a later
  // file's.
  if (file.inode == 0) file.inode = nextInode_++;
  return file.inode;
}

void MemoryFileSystem::Changed() {
  Entries now;
  for (auto& [path, file] : files) now.files[path] = Inode(file);
  now.directories = directories;
  names_.push_back(std::move(now));
}

void MemoryFileSystem::SyncEverything() {
  for (auto& [path, file] : files) disk_[Inode(file)] = file.bytes;
  // Needed for entries a test put straight into `files` or `directories`, which no snapshot may
  // hold yet.
  Changed();
  names_.erase(names_.begin(), names_.end() - 1);
  durableNames_ = 0;
}

void MemoryFileSystem::Restart(bool powerCut, std::size_t extraChanges) {
  crashed = false;
  crashAt = 0;
  openFiles = 0;
  // After a crash alone the files stay as the system showed them, unsynced bytes included.
  if (!powerCut) return;
  // With 3 changes since the sync, 1 extra picks index 1, and 9 is held to index 3. The reference
  // points into `names_`, so it must not be used after Changed below, which may move the elements.
  const Entries& onDisk = names_[std::min(durableNames_ + extraChanges, names_.size() - 1)];
  std::map<std::string, File> restored;
  for (const auto& [path, inode] : onDisk.files) {
    File& file = restored[path];
    file.inode = inode;
    if (const auto found = disk_.find(inode); found != disk_.end()) file.bytes = found->second;
    file.flushed = file.bytes;
  }
  files = std::move(restored);
  directories = onDisk.directories;
  Changed();
  names_.erase(names_.begin(), names_.end() - 1);
  durableNames_ = 0;
}

// Modes, flags and inodes are left out, so states that differ only there compare equal.
MemoryFileSystem::Contents MemoryFileSystem::Snapshot() const {
  Contents contents;
  for (const auto& [path, file] : files) contents.files[path] = file.bytes;
  contents.directories = directories;
  return contents;
}

std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Ends when `start` reaches the size, so a final CR LF adds no empty line: "a\r\n\r\n" gives "a"
  // and "".
  while (start < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      ADD_FAILURE() << "the last line has no CR LF: " << bytes.substr(start);
      lines.push_back(bytes.substr(start));
      break;
    }
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "a lone CR or LF in: " << line;
  }
  return lines;
}

}  // namespace kwc2hx::test
