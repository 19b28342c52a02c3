#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>

#include "texts/Message.h"

namespace kwc2hx {

// Where the archive's bytes come from: the exchange file itself, or memory in tests and fuzzing.
class ExchangeSource {
 public:
  virtual ~ExchangeSource() = default;

  // Copies up to `size` bytes into `buffer`; fewer only at the end of the data or on a read error.
  virtual std::size_t Read(std::byte* buffer, std::size_t size) = 0;

  // Why the last short read stopped early, or nothing when it was the end of the data.
  virtual std::optional<Message> Error() const { return std::nullopt; }

  // The total number of bytes, when it is known beforehand; lets readers bound what they reserve.
  virtual std::optional<std::uint64_t> Size() const { return std::nullopt; }
};

class MemorySource : public ExchangeSource {
 public:
  explicit MemorySource(std::span<const std::byte> bytes) : bytes_(bytes) {}

  std::size_t Read(std::byte* buffer, std::size_t size) override;
  std::optional<std::uint64_t> Size() const override { return bytes_.size(); }

 private:
  std::span<const std::byte> bytes_;
  std::size_t position_ = 0;
};

// Copies up to `size` bytes from the stdio stream `file`, fewer only at its end or on a read error, which
// `error` then names (the system's words, or ours when it gives none): the one read loop of every source
// that is a stream.
std::size_t ReadStream(std::FILE* file, std::byte* buffer, std::size_t size, std::optional<Message>& error);

// A file opened for reading through C stdio: the same code on every platform, and stdio on Windows
// opens without a sharing restriction, so the host may keep its exchange file open.
class FileSource : public ExchangeSource {
 public:
  FileSource() = default;
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;
  ~FileSource() override;

  // Opens `path` for reading; on failure returns false and `error` says why: the system's words as a
  // literal, or ours.
  bool Open(const std::string& path, Message& error);
  void Close();

  std::size_t Read(std::byte* buffer, std::size_t size) override;
  std::optional<Message> Error() const override { return error_; }
  std::optional<std::uint64_t> Size() const override { return size_; }

 private:
  std::FILE* file_ = nullptr;
  std::optional<std::uint64_t> size_;
  std::optional<Message> error_;
};

}  // namespace kwc2hx
