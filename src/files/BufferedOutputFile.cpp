#include "files/BufferedOutputFile.h"

#include <algorithm>
#include <cstring>

#include "files/WriteError.h"
#include "texts/TextId.h"

namespace kwc2hx {

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;
// Most polygon files are a few hundred bytes: their buffer starts small and grows only for big files.
constexpr std::size_t kFirstBufferSize = 512;

}  // namespace

void BufferedOutputFile::Write(std::string_view bytes) {
  RequireOpen();
  // Nothing to copy, and an empty file has no buffer yet to copy it to.
  if (bytes.empty()) return;
  if (bytes.size() > kBufferSize - used_) {
    Flush();
    if (bytes.size() >= kBufferSize) {
      std::string reason;
      if (!WriteToSystem(bytes.data(), bytes.size(), reason)) throw WriteError(path_, reason);
      return;
    }
  }
  if (bytes.size() > capacity_ - used_) Grow(used_ + bytes.size());
  std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
  used_ += bytes.size();
}

void BufferedOutputFile::Flush() {
  RequireOpen();
  if (used_ == 0) return;
  std::string reason;
  const bool written = WriteToSystem(buffer_.get(), used_, reason);
  used_ = 0;
  if (!written) throw WriteError(path_, reason);
}

void BufferedOutputFile::Sync() {
  Flush();
  std::string reason;
  if (!SyncSystemFile(reason)) throw WriteError(path_, reason);
}

void BufferedOutputFile::Close() {
  RequireOpen();
  std::string writeReason;
  const bool written = used_ == 0 || WriteToSystem(buffer_.get(), used_, writeReason);
  used_ = 0;
  std::string closeReason;
  const bool closed = CloseSystemFile(closeReason);
  open_ = false;
  // The first failure is the one the user needs to hear of.
  if (!written) throw WriteError(path_, writeReason);
  if (!closed) throw WriteError(path_, closeReason);
}

void BufferedOutputFile::CloseQuietly() {
  if (!open_) return;
  std::string reason;
  if (used_ > 0) WriteToSystem(buffer_.get(), used_, reason);
  used_ = 0;
  CloseSystemFile(reason);
  open_ = false;
}

void BufferedOutputFile::Grow(std::size_t needed) {
  std::size_t capacity = std::max(capacity_, kFirstBufferSize);
  while (capacity < needed) capacity *= 2;
  capacity = std::min(capacity, kBufferSize);
  auto grown = std::make_unique_for_overwrite<char[]>(capacity);
  if (used_ > 0) std::memcpy(grown.get(), buffer_.get(), used_);
  buffer_ = std::move(grown);
  capacity_ = capacity;
}

void BufferedOutputFile::RequireOpen() const {
  if (!open_) throw WriteError(path_, Message("IDS_FILE_ALREADY_CLOSED"_text));
}

}  // namespace kwc2hx
