#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "writer/BufferedOutputFile.h"
#include "writer/FileSink.h"
#include "writer/WriteError.h"

namespace kwc2hx {

namespace {

class PosixOutputFile : public BufferedOutputFile {
 public:
  PosixOutputFile(std::string path, int fd) : BufferedOutputFile(std::move(path)), fd_(fd) {}
  ~PosixOutputFile() override { CloseQuietly(); }

  PosixOutputFile(const PosixOutputFile&) = delete;
  PosixOutputFile& operator=(const PosixOutputFile&) = delete;

 protected:
  bool WriteToSystem(const char* data, std::size_t size, std::string& reason) override {
    while (size > 0) {
      const ssize_t done = ::write(fd_, data, size);
      if (done < 0) {
        if (errno == EINTR) continue;
        reason = std::strerror(errno);
        return false;
      }
      data += done;
      size -= static_cast<std::size_t>(done);
    }
    return true;
  }

  bool CloseSystemFile(std::string& reason) override {
    const int closed = ::close(fd_);
    fd_ = -1;
    // After EINTR the descriptor is gone all the same and the data was handed over.
    if (closed != 0 && errno != EINTR) {
      reason = std::strerror(errno);
      return false;
    }
    return true;
  }

 private:
  int fd_;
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
