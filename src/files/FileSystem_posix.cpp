#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include "exchange/Windows1252.h"
#include "files/BufferedOutputFile.h"
#include "files/ExistingFile.h"
#include "files/FileSystem.h"
#include "files/PathParts.h"
#include "files/WriteError.h"
#include "texts/TextId.h"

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

// The names in the open directory `folder` (nullptr when it could not be opened: errno says why), without
// "." and ".."; closes it.
std::vector<std::string> ListedNames(DIR* folder, const std::string& path) {
  if (folder == nullptr) Fail(path);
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
    Fail(path);
  }
  return names;
}

// A directory's own descriptor, for waiting on it.
int OpenDirectory(const std::string& path) {
  const int directory = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory < 0) Fail(path);
  return directory;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The user and group the run acts as, which do not change while it runs: asked once, not for each file.
uid_t User() {
  static const uid_t user = ::geteuid();
  return user;
}
gid_t Group() {
  static const gid_t group = ::getegid();
  return group;
}

FileIdentity IdentityOf(const struct stat& status) {
  FileIdentity identity;
  identity.system = FileIdentity::System::kPosix;
  identity.volume = static_cast<std::uint64_t>(status.st_dev);
  identity.index = static_cast<std::uint64_t>(status.st_ino);
  identity.size = static_cast<std::uint64_t>(status.st_size);
  identity.modified =
      static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
  return identity;
}

// What stands at an entry, from its lstat. `writable` says whether this user may write the file, `parent`
// is the status of the directory that holds it.
EntryStatus StatusOf(const struct stat& status, bool writable, const struct stat& parent) {
  EntryStatus entry;
  if (S_ISLNK(status.st_mode)) {
    entry.kind = EntryKind::kLink;
  } else if (!S_ISREG(status.st_mode)) {
    entry.kind = EntryKind::kOther;
    entry.directory = S_ISDIR(status.st_mode);
  } else {
    entry.kind = writable ? EntryKind::kFile : EntryKind::kReadOnlyFile;
  }
  entry.identity = IdentityOf(status);
  entry.size = static_cast<std::uint64_t>(status.st_size);
  entry.mode = status.st_mode & 07777;
  entry.owner = status.st_uid;
  entry.group = status.st_gid;
  const uid_t user = User();
  entry.ours = status.st_uid == user;
  // In a folder with the sticky bit only the file's owner, the folder's and root may move it or remove it.
  entry.replaceable = (parent.st_mode & S_ISVTX) == 0 || user == 0 || entry.ours || parent.st_uid == user;
  return entry;
}

// The entry `name` of the directory `at` itself (AT_FDCWD: a path), not what a link there points to;
// nothing when there is none. `path` names it in errors.
std::optional<struct stat> StatAt(int at, const std::string& name, const std::string& path) {
  struct stat status;
  if (::fstatat(at, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) return status;
  if (errno == ENOENT) return std::nullopt;
  Fail(path);
}

// What stands at the entry `name` of the directory `at`, which has the status `parent`.
EntryStatus StatusAt(int at, const std::string& name, const std::string& path, const struct stat& parent) {
  const std::optional<struct stat> status = StatAt(at, name, path);
  if (!status) return EntryStatus{};
  const bool writable = S_ISREG(status->st_mode) && ::faccessat(at, name.c_str(), W_OK, AT_EACCESS) == 0;
  return StatusOf(*status, writable, parent);
}

// Reads the plain file open as `fd`, at most `limit` bytes; nothing when it holds more or is no plain
// file (a device could give bytes without end) or, with `own`, is another user's.
std::optional<std::string> ReadOpen(int fd, std::uint64_t limit, bool own) {
  struct stat status;
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  if (own && status.st_uid != User()) return std::nullopt;
  if (static_cast<std::uint64_t>(status.st_size) > limit) return std::nullopt;
  std::string bytes;
  char block[64 * 1024];
  for (;;) {
    const ssize_t got = ::read(fd, block, sizeof block);
    if (got == 0) return bytes;
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    // A file that grew while it was read is as much too large as one that was.
    if (bytes.size() + static_cast<std::size_t>(got) > limit) return std::nullopt;
    bytes.append(block, static_cast<std::size_t>(got));
  }
}

// The permission bits the process's umask takes from every file it creates, read once from the kernel's
// account of the process (asking umask itself would change it meanwhile for every thread); all of them
// where the kernel does not say, so that a new file's mode is always set.
mode_t Umask() {
  static const mode_t mask = [] {
    const Descriptor status(::open("/proc/self/status", O_RDONLY | O_CLOEXEC));
    char text[4096];
    const ssize_t got = status.Get() < 0 ? -1 : ::read(status.Get(), text, sizeof text - 1);
    if (got <= 0) return static_cast<mode_t>(0777);
    text[got] = '\0';
    const char* line = std::strstr(text, "\nUmask:");
    unsigned value = 0;
    if (line == nullptr || std::sscanf(line, "\nUmask: %o", &value) != 1) return static_cast<mode_t>(0777);
    return static_cast<mode_t>(value & 0777);
  }();
  return mask;
}

// A file born to replace one of our own owner and group has its permissions from the start, unless the
// umask takes some of them; one of another owner or group is born private until it has them.
bool BornOurs(const EntryStatus& old) {
  return old.owner == User() && old.group == Group();
}

// Gives the new file `fd` the permissions of the one it replaces where it was not born with them, and its
// owner and group where they are not ours already and we may give them: another user's only for root, a
// group where we belong to it.
void BornLike(int fd, const EntryStatus& old, const std::string& path) {
  const mode_t mode = old.mode & 0777;
  if (BornOurs(old)) {
    if ((mode & Umask()) == 0) return;
  } else if (::fchown(fd, old.owner, old.group) != 0 && errno == EPERM) {
    // The file then has our group, as any new one.
    if (::fchown(fd, static_cast<uid_t>(-1), old.group) != 0) errno = 0;
  }
  // After the owner, as a change of owner clears the set-id bits; those are not carried over anyway.
  if (::fchmod(fd, mode) != 0) Fail(path);
}

// An exclusive create, born private where it is to replace a file of another owner or group: the old
// file's permissions follow at once, through the descriptor.
std::unique_ptr<OutputFile> CreateExclusive(int at, const std::string& name, const std::string& path,
                                            const EntryStatus* replacing) {
  const mode_t mode = replacing == nullptr ? 0666 : BornOurs(*replacing) ? (replacing->mode & 0777) : 0600;
  Descriptor fd(::openat(at, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
  if (fd.Get() < 0) {
    if (errno == EEXIST) return nullptr;
    Fail(path);
  }
  if (replacing != nullptr) BornLike(fd.Get(), *replacing, path);
  return std::make_unique<PosixOutputFile>(path, fd.Release());
}

// A plain file of ours open for reading, as the directory holds it under a name the run writes.
class PosixExistingFile : public ExistingFile {
 public:
  PosixExistingFile(std::string path, int fd, const EntryStatus& status)
      : path_(std::move(path)), fd_(fd), status_(status) {}
  ~PosixExistingFile() override { ::close(fd_); }
  PosixExistingFile(const PosixExistingFile&) = delete;
  PosixExistingFile& operator=(const PosixExistingFile&) = delete;

  const EntryStatus& Status() const override { return status_; }

  std::size_t ReadAt(std::uint64_t offset, char* data, std::size_t size) override {
    for (;;) {
      const ssize_t got = ::pread(fd_, data, size, static_cast<off_t>(offset));
      if (got >= 0) return static_cast<std::size_t>(got);
      if (errno != EINTR) Fail(path_);
    }
  }

  bool Unchanged() override {
    struct stat now;
    return ::fstat(fd_, &now) == 0 && IdentityOf(now) == status_.identity;
  }

 private:
  std::string path_;
  int fd_;
  EntryStatus status_;
};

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
      const int directory = ::open(SplitPath(path_).directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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

// A folder reached through its descriptor: a link or another folder put in its place does not redirect
// what is done inside it, and nothing inside it is followed through a link.
class PosixFolder : public Folder {
 public:
  PosixFolder(std::string path, int fd, const struct stat& status)
      : path_(std::move(path)), fd_(fd), status_(status) {}
  ~PosixFolder() override { ::close(fd_); }
  PosixFolder(const PosixFolder&) = delete;
  PosixFolder& operator=(const PosixFolder&) = delete;

  const std::string& Path() const override { return path_; }
  char Separator() const override { return '/'; }

  std::vector<std::string> List() override {
    // A descriptor of its own, which the listing closes.
    const int fd = ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) Fail(path_);
    DIR* folder = ::fdopendir(fd);
    if (folder == nullptr) {
      const int error = errno;
      ::close(fd);
      errno = error;
    }
    return ListedNames(folder, path_);
  }

  EntryStatus Status(const std::string& name) override { return StatusAt(fd_, name, PathOf(name), status_); }

  FileIdentity Identity(const std::string& name) override {
    const std::optional<struct stat> status = StatAt(fd_, name, PathOf(name));
    return status ? IdentityOf(*status) : FileIdentity{};
  }

  std::unique_ptr<OutputFile> CreateNew(const std::string& name, const EntryStatus* replacing) override {
    return CreateExclusive(fd_, name, PathOf(name), replacing);
  }

  std::optional<std::string> Read(const std::string& name, std::uint64_t limit) override {
    const Descriptor file(::openat(fd_, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (file.Get() < 0) return std::nullopt;
    return ReadOpen(file.Get(), limit, true);
  }

  void MoveOut(const std::string& name, const std::string& to) override {
    if (::renameat(fd_, name.c_str(), AT_FDCWD, to.c_str()) != 0) Fail(errno == ENOENT ? PathOf(name) : to);
  }

  void Remove(const std::string& name) override {
    if (::unlinkat(fd_, name.c_str(), 0) != 0) Fail(PathOf(name));
  }

  // The folder `name` of the directory `at` (AT_FDCWD: a path), when it is a folder of this user's own
  // and no link; `path` names it.
  static std::unique_ptr<Folder> Open(int at, const std::string& name, std::string path) {
    Descriptor fd(::openat(at, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat status;
    if (fd.Get() < 0 || ::fstat(fd.Get(), &status) != 0 || status.st_uid != User()) return nullptr;
    return std::make_unique<PosixFolder>(std::move(path), fd.Release(), status);
  }

  std::unique_ptr<Folder> OpenFolder(const std::string& name) override {
    return Open(fd_, name, PathOf(name));
  }

  void RemoveEmptyFolder(const std::string& name) override {
    if (::unlinkat(fd_, name.c_str(), AT_REMOVEDIR) != 0) Fail(PathOf(name));
  }

  void Sync() override {
    // One wait for the whole file system, with nothing started file by file before: of 60 000 staged
    // files, a write-out begun as each closed cost more while staging than it spared here.
    if (::syncfs(fd_) != 0) Fail(path_);
  }

 private:
  std::string path_;
  int fd_;
  struct stat status_;
};

class PosixFileSystem : public FileSystem {
 public:
  std::unique_ptr<OutputFile> Create(const std::string& path) override {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) Fail(path);
    return std::make_unique<PosixOutputFile>(path, fd);
  }

  std::unique_ptr<OutputFile> CreateNew(const std::string& path, bool,
                                        const EntryStatus* replacing) override {
    // A name beginning with a dot is what hides a file here.
    return CreateExclusive(AT_FDCWD, path, path, replacing);
  }

  std::unique_ptr<OutputFile> OpenToWriteOver(const std::string& path) override {
    // Not blocking on a pipe; emptied only once it is known to be a plain file.
    Descriptor file(::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (file.Get() < 0) {
      if (errno == ELOOP) throw WriteError(path, Message("IDS_LINK_IN_PLACE"_text));
      Fail(path);
    }
    struct stat status;
    if (::fstat(file.Get(), &status) != 0) Fail(path);
    if (!S_ISREG(status.st_mode)) throw WriteError(path, Message("IDS_NOT_A_FILE_IN_PLACE"_text));
    if (::ftruncate(file.Get(), 0) != 0) Fail(path);
    const int flags = ::fcntl(file.Get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0) Fail(path);
    return std::make_unique<PosixOutputFile>(path, file.Release());
  }

  std::vector<std::string> List(const std::string& directory) override {
    return ListedNames(::opendir(directory.c_str()), directory);
  }

  std::optional<std::string> Read(const std::string& path, std::uint64_t limit, bool ownPlainFile) override {
    // Not blocking on a pipe.
    const Descriptor file(
        ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (ownPlainFile ? O_NOFOLLOW : 0)));
    if (file.Get() < 0) return std::nullopt;
    return ReadOpen(file.Get(), limit, ownPlainFile);
  }

  std::unique_ptr<ExistingFile> OpenExisting(const std::string& path) override {
    // Reading it leaves even its access time alone, which only its owner may ask: another user's file
    // is not opened at all. Never through a link, never blocking on a pipe.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOATIME | O_CLOEXEC));
    struct stat status;
    if (file.Get() < 0 || ::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_uid != User())
      return nullptr;
    // The owner's permission bits are what decide for the owner; root writes whatever they say.
    const bool writable = User() == 0 || (status.st_mode & S_IWUSR) != 0;
    return std::make_unique<PosixExistingFile>(path, file.Release(),
                                               StatusOf(status, writable, Parent(path)));
  }

  EntryStatus Status(const std::string& path) override {
    return StatusAt(AT_FDCWD, path, path, Parent(path));
  }

  void Replace(const std::string& from, const std::string& to) override {
    if (::rename(from.c_str(), to.c_str()) != 0) Fail(errno == ENOENT ? from : to);
  }

  void Remove(const std::string& path) override {
    if (::unlink(path.c_str()) != 0) Fail(path);
  }

  bool MakeHiddenDirectory(const std::string& path) override {
    // The name begins with a dot, which is what hides it here; what it holds is this user's alone.
    if (::mkdir(path.c_str(), 0700) == 0) return true;
    if (errno == EEXIST) return false;
    Fail(path);
  }

  std::unique_ptr<Folder> OpenFolder(const std::string& path) override {
    return PosixFolder::Open(AT_FDCWD, path, path);
  }

  void RemoveEmptyDirectory(const std::string& path) override {
    if (::rmdir(path.c_str()) != 0) Fail(path);
  }

  void SyncFolder(const std::string& folder) override {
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
      // Never through a link, never blocking on a pipe: only a plain file serves as the lock.
      Descriptor file(::open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644));
      if (file.Get() < 0) {
        if (errno == ELOOP)
          throw WriteError(path, Message("IDS_LOCK_UNUSABLE"_text, {Message("IDS_IT_IS_A_LINK"_text)}));
        if (errno == EISDIR)
          throw WriteError(path, Message("IDS_LOCK_UNUSABLE"_text, {Message("IDS_IT_IS_NOT_A_FILE"_text)}));
        throw WriteError(path, Message("IDS_LOCK_UNUSABLE"_text, {std::string(std::strerror(errno))}));
      }
      struct stat held;
      if (::fstat(file.Get(), &held) != 0) Fail(path);
      if (!S_ISREG(held.st_mode))
        throw WriteError(path, Message("IDS_LOCK_UNUSABLE"_text, {Message("IDS_IT_IS_NOT_A_FILE"_text)}));
      if (::flock(file.Get(), LOCK_EX | LOCK_NB) == 0) {
        // The file may have been removed by the run that let it go just now: only the one under the
        // name counts, and the next attempt takes that.
        struct stat named;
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

  const FileNames& Names() const override { return Utf8FileNames(); }

 private:
  // The status of the directory that holds `path`, kept for the directory last asked for: a run asks
  // of the entries of one directory at a time.
  const struct stat& Parent(const std::string& path) {
    const std::string parent = SplitPath(path).directory;
    if (parent != parentPath_) {
      if (::stat(parent.c_str(), &parent_) != 0) parent_ = {};
      parentPath_ = parent;
    }
    return parent_;
  }

  std::string parentPath_;
  struct stat parent_ = {};
};

}  // namespace

std::unique_ptr<FileSystem> MakePlatformFileSystem() {
  return std::make_unique<PosixFileSystem>();
}

}  // namespace kwc2hx
