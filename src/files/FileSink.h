#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace kwc2hx {

// One output file, open for writing. Every operation throws WriteError when the system refuses it.
class OutputFile {
 public:
  virtual ~OutputFile() = default;  // closes the file if it is still open, reporting nothing
  virtual void Write(std::string_view bytes) = 0;
  // Hands what was written so far to the operating system, so that a crash of the host after it
  // loses none of it; the disk may not have it yet.
  virtual void Flush() = 0;
  // Flush, then waits until the disk holds the file's bytes: a power cut after it loses none of them.
  virtual void Sync() = 0;
  virtual void Close() = 0;
};

// How the writer reaches the file system: the platform's files, or a double in tests.
class FileSink {
 public:
  virtual ~FileSink() = default;
  // Creates the file, or truncates an existing one, for writing only, with no sharing restriction.
  virtual std::unique_ptr<OutputFile> Create(const std::string& path) = 0;
};

}  // namespace kwc2hx
