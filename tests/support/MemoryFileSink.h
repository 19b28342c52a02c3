#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "writer/FileSystem.h"
#include "writer/WriteError.h"

namespace kwc2hx::test {

// Files and directories kept in memory, by full path; a directory is there when it was made or holds
// something. Every operation (each of the file system's and write, flush, close) is counted, and the
// one with the number `failAt` (from 1) fails as a full disk would: it throws WriteError, or reads
// nothing. Names are the same bytes as the project's texts.
class MemoryFileSink : public FileSystem {
 public:
  struct File {
    std::string bytes;
    std::string flushed;  // what had reached the system at the last flush or close
    int creations = 0;
    bool readOnly = false;
    bool held = false;  // open in another program that lets others read and write: cannot be moved or removed
    bool locked =
        false;  // open in another program that lets nobody in: cannot be moved, removed, read or written
  };

  std::unique_ptr<OutputFile> Create(const std::string& path) override;
  std::unique_ptr<OutputFile> CreateNew(const std::string& path) override;
  std::vector<std::string> List(const std::string& directory) override;
  std::optional<std::string> Read(const std::string& path) override;
  EntryKind Kind(const std::string& path) override;
  void Move(const std::string& from, const std::string& to) override;
  void Remove(const std::string& path) override;
  bool MakeHiddenDirectory(const std::string& path) override;
  void RemoveEmptyDirectory(const std::string& path) override;
  std::string FileName(std::string_view windows1252) const override { return std::string(windows1252); }
  std::optional<std::string> NameText(std::string_view fileName) const override {
    return std::string(fileName);
  }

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

  const std::string& Bytes(const std::string& path) const { return files.at(path).bytes; }
  bool Has(const std::string& path) const { return files.contains(path); }

 private:
  friend class MemoryOutputFile;
  void Count(const std::string& path) {
    if (++operations == failAt) throw WriteError(path, "disk full");
  }
  // True when something the system takes for `path` is there.
  bool Taken(const std::string& path) const;
};

class MemoryOutputFile : public OutputFile {
 public:
  MemoryOutputFile(MemoryFileSink& sink, std::string path) : sink_(sink), path_(std::move(path)) {}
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
  MemoryFileSink& sink_;
  std::string path_;
  bool open_ = true;
};

inline std::unique_ptr<OutputFile> MemoryFileSink::Create(const std::string& path) {
  Count(path);
  if (const auto found = files.find(path); found != files.end() && found->second.locked)
    throw WriteError(path, "the file is in use by another program");
  File& file = files[path];
  file.bytes.clear();
  file.flushed.clear();
  ++file.creations;
  created.push_back(path);
  maxOpenFiles = std::max(maxOpenFiles, ++openFiles);
  return std::make_unique<MemoryOutputFile>(*this, path);
}

// The lines of a file without their CR LF; fails the test's expectations if a line lacks one.
std::vector<std::string> SplitLines(const std::string& bytes);

}  // namespace kwc2hx::test
