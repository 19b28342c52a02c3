/*
 * Hands out bytes from a memory span or a stdio file through the same Read contract, where a short
 * count means the end or a failure. ReadStream does the looping for files and leaves any failure
 * in the source's error_, which tells the two cases apart.
 */
#include "exchange/ExchangeSource.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "texts/TextId.h"

namespace kwc2hx {

std::size_t MemorySource::Read(std::byte* buffer, std::size_t size) {
  // position_ never passes the span's size, so the subtraction cannot wrap; at the end count is 0.
  const std::size_t count = std::min(size, bytes_.size() - position_);
  if (count > 0) std::memcpy(buffer, bytes_.data() + position_, count);
  position_ += count;
  return count;
}

FileSource::~FileSource() {
  Close();
}

bool FileSource::Open(const std::string& path, Message& error) {
  Close();
  std::error_code code;
  // stdio opens a directory for reading on some systems and only fails at the first read.
  if (std::filesystem::is_directory(path, code)) {
    error = Message("IDS_IS_A_DIRECTORY"_text);
    return false;
  }
  // Cleared first, so that a nonzero errno after the call does not stem from an earlier one.
  errno = 0;
  file_ = std::fopen(path.c_str(), "rb");
  if (file_ == nullptr) {
    error = errno != 0 ? Message(std::strerror(errno)) : Message("IDS_CANNOT_BE_OPENED"_text);
    return false;
  }
  // Our archive keeps its own buffer; a second one in stdio would only copy every byte twice.
  std::setvbuf(file_, nullptr, _IONBF, 0);
  const auto size = std::filesystem::file_size(path, code);
  if (!code) size_ = size;
  // Close leaves error_ alone, so a reopened source drops the previous file's failure here.
  error_.reset();
  return true;
}

void FileSource::Close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  size_.reset();
}

std::size_t ReadStream(std::FILE* file, std::byte* buffer, std::size_t size, std::optional<Message>& error) {
  std::size_t total = 0;
  while (total < size) {
    errno = 0;
    const std::size_t count = std::fread(buffer + total, 1, size - total, file);
    total += count;
    // A short but nonzero count tries again; only an empty read ends the loop, and ferror then
    // separates failure from end.
    if (count == 0) {
      if (std::ferror(file))
        error = errno != 0 ? Message(std::strerror(errno)) : Message("IDS_READ_ERROR"_text);
      break;
    }
  }
  return total;
}

std::size_t FileSource::Read(std::byte* buffer, std::size_t size) {
  if (file_ == nullptr) return 0;
  return ReadStream(file_, buffer, size, error_);
}

}  // namespace kwc2hx
