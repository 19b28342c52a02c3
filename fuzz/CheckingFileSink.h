#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "writer/FileSink.h"

namespace kwc2hx::fuzz {

// Files in memory that hold the writer to what the real file systems guarantee and what the project
// needs, and abort the fuzzer at the first breach: every path lies directly in the output directory
// and is a project, part or polygon file, no file is created twice in one run (names compared without
// case, as Windows does), at most three files are open at once, nothing is written to, flushed or
// closed on a closed file, every line ends in CR LF and every file holds at least one. Polygon files
// are only checked, not kept, so that big designs stay cheap.
class CheckingFileSink : public FileSink {
 public:
  explicit CheckingFileSink(std::string outputDirectory) : directory_(std::move(outputDirectory)) {}

  std::unique_ptr<OutputFile> Create(const std::string& path) override;

  // The bytes of a project or part file that was created, or nullptr.
  const std::string* Kept(const std::string& path) const;
  const std::vector<std::string>& Created() const { return created_; }
  int OpenFiles() const { return openFiles_; }

 private:
  friend class CheckingOutputFile;

  struct File {
    bool keep = false;
    std::string bytes;
    bool pendingCr = false;  // the last byte written was a CR, so the next must be LF
    std::size_t lines = 0;
  };

  std::string directory_;
  std::map<std::string, File> files_;  // by the name folded to lower case
  std::vector<std::string> created_;   // paths in the order they were created
  int openFiles_ = 0;
};

// Aborts with `message` (and `detail`) on standard error: a finding.
[[noreturn]] void Breach(const std::string& message, const std::string& detail = {});

}  // namespace kwc2hx::fuzz
