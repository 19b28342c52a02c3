#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <optional>
#include <set>

#include "files/FileSystem.h"

namespace kwc2hx::fuzz {

// Files in memory that hold the writer to what the real file systems guarantee and what the project
// needs, and abort the fuzzer at the first breach: files are only created, exclusively, directly in a
// staging folder made directly in the output directory, and are project, part or polygon files (the
// journal aside, made directly in the output directory); no file
// is created twice in one run (names compared without case, as Windows does); at most three files are
// open at once; nothing is written to, flushed or closed on a closed file; every line ends in CR LF and
// every file holds at least one; a file moves only from a staging folder into the output directory,
// never replacing one; and when the run ends neither a journal nor a staging folder is left. Polygon
// files are only checked, not kept, so that big designs stay cheap.
class CheckingFileSystem : public FileSystem {
 public:
  explicit CheckingFileSystem(std::string outputDirectory) : directory_(std::move(outputDirectory)) {}

  std::unique_ptr<OutputFile> Create(const std::string& path) override;
  std::unique_ptr<OutputFile> CreateNew(const std::string& path, bool hidden,
                                        const EntryStatus* replacing) override;
  std::unique_ptr<OutputFile> OpenToWriteOver(const std::string& path) override;
  std::vector<std::string> List(const std::string& directory) override;
  std::optional<std::string> Read(const std::string& path, std::uint64_t limit, bool ownPlainFile) override;
  EntryStatus Status(const std::string& path) override;
  void Replace(const std::string& from, const std::string& to) override;
  void Remove(const std::string& path) override;
  bool MakeHiddenDirectory(const std::string& path) override;
  void RemoveEmptyDirectory(const std::string& path) override;
  void SyncFolder(const std::string&) override {}
  void SyncDirectory(const std::string&) override {}
  std::unique_ptr<DirectoryLock> Lock(const std::string&, std::chrono::milliseconds,
                                      const std::function<void()>&, const std::function<void()>&) override {
    return std::make_unique<DirectoryLock>();
  }
  const FileNames& Names() const override { return SameBytesFileNames(); }

  // The bytes of a project or part file in the output directory, or nullptr.
  const std::string* Kept(const std::string& path) const;
  // The paths of the files in the output directory.
  std::vector<std::string> Created() const;
  int OpenFiles() const { return openFiles_; }
  bool StagingLeft() const { return !folders_.empty(); }

 private:
  friend class CheckingOutputFile;

  struct File {
    bool keep = false;
    bool inLines = true;  // a project's file, in CR LF lines; the journal is the writer's own
    std::string bytes;
    bool pendingCr = false;  // the last byte written was a CR, so the next must be LF
    std::size_t lines = 0;
  };

  std::string directory_;
  std::map<std::string, File> files_;         // by the path folded to lower case
  std::map<std::string, std::string> paths_;  // the folded path -> the path
  std::set<std::string> folders_;             // staging folders, without a separator
  int openFiles_ = 0;
};

// Aborts with `message` (and `detail`) on standard error: a finding.
[[noreturn]] void Breach(const std::string& message, const std::string& detail = {});

}  // namespace kwc2hx::fuzz
