#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "files/ExistingFile.h"
#include "files/FileSink.h"

namespace kwc2hx {

// An output file whose name the directory already holds a plain file of this user's own under. Its
// bytes are compared with that file's as the writer hands them over; while they are the same nothing is
// written anywhere, and a file closed the same as the old one is left as it is (its inode, time, owner
// and mode stay). At the first byte that differs, or once it is longer or shorter, the file is staged
// after all: the bytes found the same go into the staged file first, then the rest as it comes. The
// memory it needs is one piece of the old file, at most 64 KiB, whatever the file's size.
class ComparedFile : public OutputFile {
 public:
  // `stage` creates the staged file that is to replace `existing`; `upToDate` hears of a file closed
  // with every byte the same. `path` names the old file in messages.
  ComparedFile(std::string path, std::unique_ptr<ExistingFile> existing,
               std::function<std::unique_ptr<OutputFile>()> stage, std::function<void()> upToDate);
  ~ComparedFile() override = default;
  ComparedFile(const ComparedFile&) = delete;
  ComparedFile& operator=(const ComparedFile&) = delete;

  void Write(std::string_view bytes) override;
  void Flush() override;
  void Sync() override;
  void Close() override;

 private:
  // True when the old file holds `bytes` where the comparison stands, which then moves past them.
  bool Same(std::string_view bytes);
  // The staged file, made with the bytes found the same when there is none yet.
  OutputFile& Staged();

  std::string path_;
  std::unique_ptr<ExistingFile> existing_;
  std::function<std::unique_ptr<OutputFile>()> stage_;
  std::function<void()> upToDate_;
  std::uint64_t size_ = 0;         // the old file's
  std::uint64_t compared_ = 0;     // the bytes found the same so far
  std::unique_ptr<char[]> piece_;  // of the old file, from pieceStart_
  std::size_t capacity_ = 0;
  std::uint64_t pieceStart_ = 0;
  std::size_t pieceUsed_ = 0;
  std::unique_ptr<OutputFile> staged_;
  bool open_ = true;
};

}  // namespace kwc2hx
