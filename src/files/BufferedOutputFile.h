#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "files/FileSink.h"

namespace kwc2hx {

// An output file that gathers its bytes and hands them to the system in pieces of 64 KiB: a small
// polygon file is one write, a big one a write per 64 KiB. This is the one buffer between the writer's
// lines and the system. The platform's files supply only the two system calls.
class BufferedOutputFile : public OutputFile {
 public:
  explicit BufferedOutputFile(std::string path) : path_(std::move(path)) {}

  void Write(std::string_view bytes) override;
  void Flush() override;
  void Sync() override;
  void Close() override;

 protected:
  // Hands all `size` bytes to the system; on failure returns false and says why in `reason`.
  virtual bool WriteToSystem(const char* data, std::size_t size, std::string& reason) = 0;
  // Waits until the disk holds what was handed to the system; on failure returns false and says why.
  virtual bool SyncSystemFile(std::string& reason) = 0;
  // Closes the system's file; on failure returns false and says why in `reason`.
  virtual bool CloseSystemFile(std::string& reason) = 0;

  // For the platform's destructor, when the writing was abandoned: keeps what was written, and an
  // error here has nobody left to tell.
  void CloseQuietly();

 private:
  void RequireOpen() const;
  // Gives the buffer room for `needed` bytes, at most 64 KiB.
  void Grow(std::size_t needed);

  std::string path_;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_ = 0;
  std::size_t used_ = 0;
  bool open_ = true;
};

}  // namespace kwc2hx
