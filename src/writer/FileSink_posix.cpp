#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "writer/FileSink.h"
#include "writer/WriteError.h"

namespace kwc2hx {

namespace {

// Bytes gathered before they go to the system: a polygon file is one write, a big part file a few.
constexpr std::size_t kBufferSize = 64 * 1024;

class PosixOutputFile : public OutputFile {
 public:
  PosixOutputFile(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}

  ~PosixOutputFile() override {
    if (fd_ < 0) return;
    // Keep what was written; an error here has nobody left to tell.
    WriteAll(buffer_.data(), buffer_.size());
    ::close(fd_);
  }

  PosixOutputFile(const PosixOutputFile&) = delete;
  PosixOutputFile& operator=(const PosixOutputFile&) = delete;

  void Write(std::string_view bytes) override {
    RequireOpen();
    if (buffer_.size() + bytes.size() > kBufferSize) Flush();
    if (bytes.size() >= kBufferSize) {
      if (!WriteAll(bytes.data(), bytes.size())) Fail();
      return;
    }
    buffer_.append(bytes);
  }

  void Flush() override {
    RequireOpen();
    if (buffer_.empty()) return;
    const bool written = WriteAll(buffer_.data(), buffer_.size());
    buffer_.clear();
    if (!written) Fail();
  }

  void Close() override {
    RequireOpen();
    const bool written = WriteAll(buffer_.data(), buffer_.size());
    const int writeErrno = errno;
    buffer_.clear();
    const int closed = ::close(fd_);
    fd_ = -1;
    if (!written) throw WriteError(path_, std::strerror(writeErrno));
    if (closed != 0 && errno != EINTR) Fail();
  }

 private:
  bool WriteAll(const char* data, std::size_t size) {
    while (size > 0) {
      const ssize_t done = ::write(fd_, data, size);
      if (done < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      data += done;
      size -= static_cast<std::size_t>(done);
    }
    return true;
  }

  void RequireOpen() const {
    if (fd_ < 0) throw WriteError(path_, "the file is already closed");
  }

  [[noreturn]] void Fail() const { throw WriteError(path_, std::strerror(errno)); }

  std::string path_;
  int fd_;
  std::string buffer_;
};

class PosixFileSink : public FileSink {
 public:
  std::unique_ptr<OutputFile> Create(const std::string& path) override {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) throw WriteError(path, std::strerror(errno));
    return std::make_unique<PosixOutputFile>(path, fd);
  }
};

}  // namespace

std::unique_ptr<FileSink> MakePlatformFileSink() {
  return std::make_unique<PosixFileSink>();
}

}  // namespace kwc2hx
