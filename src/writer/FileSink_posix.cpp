/*
 * Carries out the writer's file work through POSIX calls. Create and CreateNew hand an open
 * descriptor to a buffered file, which then owns and closes it. A failed call mostly becomes a
 * WriteError with the path and the system's words for errno, but outcomes a caller may expect come
 * back as values: a null file for a name already taken, no bytes for a file that cannot be read,
 * false for a folder that cannot be made because its name is in use.
 */
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "exchange/Windows1252.h"
#include "writer/BufferedOutputFile.h"
#include "writer/FileSystem.h"
#include "writer/WriteError.h"

namespace kwc2hx {

namespace {

class PosixOutputFile : public BufferedOutputFile {
 public:
  PosixOutputFile(std::string path, int fd) : BufferedOutputFile(std::move(path)), fd_(fd) {}
  // Called here rather than in the base destructor, which runs when this class's WriteToSystem and
  // CloseSystemFile can no longer be reached.
  ~PosixOutputFile() override { CloseQuietly(); }

  // One object owns the descriptor; a copy would close the same number twice.
  PosixOutputFile(const PosixOutputFile&) = delete;
  PosixOutputFile& operator=(const PosixOutputFile&) = delete;

 protected:
  bool WriteToSystem(const char* data, std::size_t size, std::string& reason) override {
    // write may take fewer bytes than asked: of 1,000, a first call may take 600, and the next
    // round offers the other 400.
    while (size > 0) {
      const ssize_t done = ::write(fd_, data, size);
      if (done < 0) {
        // A signal came before anything was written, so the same bytes are offered again.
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

// Reads errno, so call it straight after the failing call or put the saved value back first.
[[noreturn]] void Fail(const std::string& path) {
  throw WriteError(path, std::strerror(errno));
}

// Closes a descriptor however the reading ends.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

class PosixFileSystem : public FileSystem {
 public:
  std::unique_ptr<OutputFile> Create(const std::string& path) override {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) Fail(path);
    return std::make_unique<PosixOutputFile>(path, fd);
  }

  std::unique_ptr<OutputFile> CreateNew(const std::string& path) override {
    // O_EXCL makes the test for an existing name and the creation one step, so two runs cannot
    // both create the file.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) return nullptr;
      Fail(path);
    }
    return std::make_unique<PosixOutputFile>(path, fd);
  }

  std::vector<std::string> List(const std::string& directory) override {
    DIR* folder = ::opendir(directory.c_str());
    if (folder == nullptr) Fail(directory);
    std::vector<std::string> names;
    // readdir returns null both at the end and on an error; only an errno that was cleared
    // beforehand tells them apart.
    errno = 0;
    while (const dirent* entry = ::readdir(folder)) {
      const std::string_view name = entry->d_name;
      if (name != "." && name != "..") names.emplace_back(name);
    }
    // Saved because closedir may change errno.
    const int error = errno;
    ::closedir(folder);
    if (error != 0) {
      errno = error;
      Fail(directory);
    }
    return names;
  }

  std::optional<std::string> Read(const std::string& path) override {
    // Not blocking on a pipe, and only a plain file: a device could give bytes without end.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    // Descriptor holds -1 after a failed open, and its destructor then closes nothing.
    if (file.Get() < 0) return std::nullopt;
    struct stat status;
    // Checked on the open descriptor, not the path, so the answer is about the very file that is
    // read.
    if (::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    std::string bytes;
    char block[64 * 1024];
    for (;;) {
      const ssize_t got = ::read(file.Get(), block, sizeof block);
      // Zero bytes mark the end of the file; an empty file therefore gives an empty string, not
      // nullopt.
      if (got == 0) return bytes;
      if (got < 0) {
        if (errno == EINTR) continue;
        return std::nullopt;
      }
      bytes.append(block, static_cast<std::size_t>(got));
    }
  }

  EntryKind Kind(const std::string& path) override {
    struct stat status;
    if (::lstat(path.c_str(), &status) != 0) {
      // Only a missing name counts as nothing; any other failure, such as a folder that may not be
      // searched, is thrown.
      if (errno == ENOENT) return EntryKind::kNothing;
      Fail(path);
    }
    // A link is replaced like a file; what it points to is left alone.
    if (S_ISLNK(status.st_mode))
      return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) ? EntryKind::kFile
                                                                           : EntryKind::kOther;
    if (!S_ISREG(status.st_mode)) return EntryKind::kOther;
    // Asks whether this process may write the file, which takes in its owner, its mode and a
    // read-only mount.
    return ::access(path.c_str(), W_OK) == 0 ? EntryKind::kFile : EntryKind::kReadOnlyFile;
  }

  void Move(const std::string& from, const std::string& to) override {
    // The flag makes the rename fail with EEXIST rather than replace `to`, and the error then
    // names `to`, the path in the way.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return;
    if (errno != EINVAL && errno != ENOSYS) Fail(errno == EEXIST ? to : from);
    // A file system without the flag: a second name, then the first one goes; link never replaces.
    if (::link(from.c_str(), to.c_str()) != 0) Fail(errno == EEXIST ? to : from);
    // If the first name cannot go, the second is taken back, so that the file does not keep both;
    // errno is kept across that call for the message.
    if (::unlink(from.c_str()) != 0) {
      const int error = errno;
      ::unlink(to.c_str());
      errno = error;
      Fail(from);
    }
  }

  void Remove(const std::string& path) override {
    if (::unlink(path.c_str()) != 0) Fail(path);
  }

  bool MakeHiddenDirectory(const std::string& path) override {
    // The name begins with a dot, which is what hides it here.
    if (::mkdir(path.c_str(), 0777) == 0) return true;
    // True for anything of that name, not just a directory.
    if (errno == EEXIST) return false;
    Fail(path);
  }

  void RemoveEmptyDirectory(const std::string& path) override {
    if (::rmdir(path.c_str()) != 0) Fail(path);
  }

  std::string FileName(std::string_view windows1252) const override { return Windows1252ToUtf8(windows1252); }

  // Gives nullopt for a name with no Windows-1252 form; the problem's text is dropped.
  std::optional<std::string> NameText(std::string_view fileName) const override {
    std::string text;
    std::string problem;
    if (!Utf8ToWindows1252(fileName, text, problem)) return std::nullopt;
    return text;
  }
};

}  // namespace

std::unique_ptr<FileSystem> MakePlatformFileSystem() {
  return std::make_unique<PosixFileSystem>();
}

std::unique_ptr<FileSink> MakePlatformFileSink() {
  return MakePlatformFileSystem();
}

}  // namespace kwc2hx
