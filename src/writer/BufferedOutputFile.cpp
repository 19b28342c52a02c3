/*
 * Gathers small writes in memory and passes them on in larger blocks through WriteToSystem, which
 * the platform's class supplies along with CloseSystemFile. Write, Flush and Close throw on a
 * closed file or a failure; CloseQuietly drops the reason and does nothing after Close.
 */
#include "writer/BufferedOutputFile.h"

#include "writer/WriteError.h"

namespace kwc2hx {

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

}  // namespace

void BufferedOutputFile::Write(std::string_view bytes) {
  RequireOpen();
  // Keeps the order of the bytes: with 60,000 held, 10,000 more would pass 65,536, so the 60,000
  // go out first.
  if (buffer_.size() + bytes.size() > kBufferSize) Flush();
  if (bytes.size() >= kBufferSize) {
    std::string reason;
    if (!WriteToSystem(bytes.data(), bytes.size(), reason)) throw WriteError(path_, reason);
    return;
  }
  buffer_.append(bytes);
}

void BufferedOutputFile::Flush() {
  RequireOpen();
  if (buffer_.empty()) return;
  std::string reason;
  const bool written = WriteToSystem(buffer_.data(), buffer_.size(), reason);
  // Emptied even after a failure, so that a later close does not write the same bytes again.
  buffer_.clear();
  if (!written) throw WriteError(path_, reason);
}

void BufferedOutputFile::Close() {
  RequireOpen();
  std::string writeReason;
  const bool written = buffer_.empty() || WriteToSystem(buffer_.data(), buffer_.size(), writeReason);
  buffer_.clear();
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
  if (!buffer_.empty()) WriteToSystem(buffer_.data(), buffer_.size(), reason);
  buffer_.clear();
  CloseSystemFile(reason);
  open_ = false;
}

void BufferedOutputFile::RequireOpen() const {
  if (!open_) throw WriteError(path_, "the file is already closed");
}

}  // namespace kwc2hx
