#pragma once

#include <algorithm>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "writer/FileSink.h"
#include "writer/WriteError.h"

namespace kwc2hx::test {

// Files kept in memory. Every operation (create, write, flush, close) is counted, and the one with
// the number `failAt` (from 1) throws WriteError as a full disk would, so that a test can make any
// step of a conversion fail.
class MemoryFileSink : public FileSink {
 public:
  struct File {
    std::string bytes;
    std::string flushed;  // what had reached the system at the last flush or close
    int creations = 0;
  };

  std::unique_ptr<OutputFile> Create(const std::string& path) override;

  std::map<std::string, File> files;
  std::vector<std::string> created;  // paths in the order they were created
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
