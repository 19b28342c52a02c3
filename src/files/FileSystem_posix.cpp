#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "exchange/Windows1252.h"
#include "files/BufferedOutputFile.h"
#include "files/FileSystem.h"
#include "files/WriteError.h"
#include "texts/TextIds.h"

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

  bool SyncSystemFile(std::string& reason) override {
    while (::fdatasync(fd_) != 0) {
      if (errno == EINTR) continue;
      reason = std::strerror(errno);
      return false;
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

[[noreturn]] void Fail(const std::string& path) {
  throw WriteError(path, std::strerror(errno));
}

// Closes a descriptor however the work with it ends.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }
  int Release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// A directory's own descriptor, for waiting on it.
int OpenDirectory(const std::string& path) {
  const int directory = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory < 0) Fail(path);
  return directory;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

class PosixDirectoryLock : public DirectoryLock {
 public:
  PosixDirectoryLock(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
  ~PosixDirectoryLock() override {
    if (fd_ < 0) return;
    // Removed while still held, so that a run waiting on this file finds it gone and makes a new one
    // rather than taking a lock nobody else can see.
    struct stat held, named;
    if (::fstat(fd_, &held) == 0 && ::lstat(path_.c_str(), &named) == 0 && SameFile(held, named) &&
        ::unlink(path_.c_str()) == 0) {
      // Gone from the disk too before the run says it is done: a power cut brings back no lock file.
      const std::size_t slash = path_.rfind('/');
      const int directory = ::open(slash == std::string::npos ? "." : path_.substr(0, slash + 1).c_str(),
                                   O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (directory >= 0) {
        ::fsync(directory);
        ::close(directory);
      }
    }
    ::close(fd_);
  }
  PosixDirectoryLock(const PosixDirectoryLock&) = delete;
  PosixDirectoryLock& operator=(const PosixDirectoryLock&) = delete;

 private:
  std::string path_;
  int fd_;
};

class PosixFileSystem : public FileSystem {
 public:
  std::unique_ptr<OutputFile> Create(const std::string& path) override {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) Fail(path);
    return std::make_unique<PosixOutputFile>(path, fd);
  }

  std::unique_ptr<OutputFile> CreateNew(const std::string& path, bool) override {
    // A name beginning with a dot is what hides a file here.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) return nullptr;
      Fail(path);
    }
    return std::make_unique<PosixOutputFile>(path, fd);
  }

  std::unique_ptr<OutputFile> OpenToWriteOver(const std::string& path) override {
    // Not blocking on a pipe; emptied only once it is known to be a plain file.
    Descriptor file(::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (file.Get() < 0) {
      if (errno == ELOOP) throw WriteError(path, Message(IDS_LINK_IN_PLACE));
      Fail(path);
    }
    struct stat status;
    if (::fstat(file.Get(), &status) != 0) Fail(path);
    if (!S_ISREG(status.st_mode)) throw WriteError(path, Message(IDS_NOT_A_FILE_IN_PLACE));
    if (::ftruncate(file.Get(), 0) != 0) Fail(path);
    const int flags = ::fcntl(file.Get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0) Fail(path);
    return std::make_unique<PosixOutputFile>(path, file.Release());
  }

  std::vector<std::string> List(const std::string& directory) override {
    DIR* folder = ::opendir(directory.c_str());
    if (folder == nullptr) Fail(directory);
    std::vector<std::string> names;
    errno = 0;
    while (const dirent* entry = ::readdir(folder)) {
      const std::string_view name = entry->d_name;
      if (name != "." && name != "..") names.emplace_back(name);
    }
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
    if (file.Get() < 0) return std::nullopt;
    struct stat status;
    if (::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    std::string bytes;
    char block[64 * 1024];
    for (;;) {
      const ssize_t got = ::read(file.Get(), block, sizeof block);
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
      if (errno == ENOENT) return EntryKind::kNothing;
      Fail(path);
    }
    if (S_ISLNK(status.st_mode)) return EntryKind::kLink;
    if (!S_ISREG(status.st_mode)) return EntryKind::kOther;
    return ::access(path.c_str(), W_OK) == 0 ? EntryKind::kFile : EntryKind::kReadOnlyFile;
  }

  void Replace(const std::string& from, const std::string& to) override {
    if (::rename(from.c_str(), to.c_str()) != 0) Fail(errno == ENOENT ? from : to);
  }

  void Remove(const std::string& path) override {
    if (::unlink(path.c_str()) != 0) Fail(path);
  }

  bool MakeHiddenDirectory(const std::string& path) override {
    // The name begins with a dot, which is what hides it here.
    if (::mkdir(path.c_str(), 0777) == 0) return true;
    if (errno == EEXIST) return false;
    Fail(path);
  }

  void RemoveEmptyDirectory(const std::string& path) override {
    if (::rmdir(path.c_str()) != 0) Fail(path);
  }

  void CopyOwnerAndMode(const std::string& from, const std::string& to) override {
    struct stat status;
    if (::lstat(from.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return;
    // Another user's file keeps its owner only for root; its group where we belong to it. The mode comes
    // after, as a change of owner clears the set-id bits.
    // Keeping the group alone may fail too (a group we are not in): the file then has ours, as any new one.
    if (::chown(to.c_str(), status.st_uid, status.st_gid) != 0 && errno == EPERM &&
        ::chown(to.c_str(), static_cast<uid_t>(-1), status.st_gid) != 0) {
      errno = 0;
    }
    if (::chmod(to.c_str(), status.st_mode & 07777) != 0) Fail(to);
  }

  void SyncFolder(const std::string& folder) override {
    // One wait for the whole file system, with nothing started file by file before: of 60 000 staged
    // files, a write-out begun as each closed cost more while staging than it spared here.
    const Descriptor directory(OpenDirectory(folder));
    if (::syncfs(directory.Get()) != 0) Fail(folder);
  }

  void SyncDirectory(const std::string& directory) override {
    const Descriptor folder(OpenDirectory(directory));
    // A few file systems keep no separate state for a directory and say so.
    if (::fsync(folder.Get()) != 0 && errno != EINVAL && errno != EROFS) Fail(directory);
  }

  std::unique_ptr<DirectoryLock> Lock(const std::string& path, std::chrono::milliseconds patience,
                                      const std::function<void()>& waiting,
                                      const std::function<void()>& stopRequested) override {
    return WaitForLock(patience, waiting, stopRequested, [&path]() -> std::unique_ptr<DirectoryLock> {
      Descriptor file(::open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644));
      if (file.Get() < 0) Fail(path);
      if (::flock(file.Get(), LOCK_EX | LOCK_NB) == 0) {
        // The file may have been removed by the run that let it go just now: only the one under the
        // name counts, and the next attempt takes that.
        struct stat held, named;
        if (::fstat(file.Get(), &held) == 0 && ::lstat(path.c_str(), &named) == 0 && SameFile(held, named))
          return std::make_unique<PosixDirectoryLock>(path, file.Release());
        return nullptr;
      }
      if (errno == EWOULDBLOCK || errno == EINTR) return nullptr;
      if (errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOSYS || errno == EINVAL)
        return std::make_unique<PosixDirectoryLock>(path, file.Release());
      Fail(path);
    });
  }

  std::string FileName(std::string_view windows1252) const override { return Windows1252ToUtf8(windows1252); }

  std::optional<std::string> NameText(std::string_view fileName) const override {
    std::string text;
    if (Utf8ToWindows1252(fileName, text)) return std::nullopt;
    return text;
  }
};

}  // namespace

std::unique_ptr<FileSystem> MakePlatformFileSystem() {
  return std::make_unique<PosixFileSystem>();
}

}  // namespace kwc2hx
