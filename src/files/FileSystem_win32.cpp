#include <windows.h>
// after windows.h, which it needs
#include <winternl.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "files/BufferedOutputFile.h"
#include "files/ExistingFile.h"
#include "files/FileSystem.h"
#include "files/PathFolder.h"
#include "files/WriteError.h"
#include "texts/TextId.h"

namespace kwc2hx {

namespace {

// The system's own words for an error code, without the closing full stop and line break it adds.
std::string SystemMessage(DWORD code) {
  char* text = nullptr;
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string message;
  if (length > 0 && text != nullptr) message.assign(text, length);
  if (text != nullptr) LocalFree(text);
  while (!message.empty() && (message.back() == '\r' || message.back() == '\n' || message.back() == ' ' ||
                              message.back() == '.')) {
    message.pop_back();
  }
  if (message.empty()) message = "system error " + std::to_string(code);
  return message;
}

// NtFlushBuffersFileEx with FLUSH_FLAGS_NO_SYNC (Windows 10 and later) hands a file's bytes to the disk
// without waiting for the disk's own cache; older systems have only the full wait, FlushFileBuffers.
using FlushBuffersFileEx = LONG(WINAPI*)(HANDLE, ULONG, void*, ULONG, void*);
constexpr ULONG kFlushNoSync = 0x00000004;

FlushBuffersFileEx FlushWithoutWait() {
  static const FlushBuffersFileEx function = [] {
    const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll == nullptr ? nullptr
                            : reinterpret_cast<FlushBuffersFileEx>(
                                  reinterpret_cast<void*>(GetProcAddress(ntdll, "NtFlushBuffersFileEx")));
  }();
  return function;
}

// Hands the file's bytes to the disk; the disk's cache is emptied by one FlushFileBuffers later on.
void WriteOut(HANDLE handle) {
  char status[16] = {};  // IO_STATUS_BLOCK: two pointer-sized fields
  if (const FlushBuffersFileEx flush = FlushWithoutWait();
      flush != nullptr && flush(handle, kFlushNoSync, nullptr, 0, status) >= 0)
    return;
  FlushFileBuffers(handle);
}

class Win32OutputFile : public BufferedOutputFile {
 public:
  // `writeOutOnClose`: the file's bytes go to the disk as it is closed, so that the one wait for a
  // whole staged project (SyncFolder) holds them.
  Win32OutputFile(std::string path, HANDLE handle, bool writeOutOnClose = false)
      : BufferedOutputFile(std::move(path)), handle_(handle), writeOutOnClose_(writeOutOnClose) {}
  ~Win32OutputFile() override { CloseQuietly(); }

  Win32OutputFile(const Win32OutputFile&) = delete;
  Win32OutputFile& operator=(const Win32OutputFile&) = delete;

 protected:
  bool WriteToSystem(const char* data, std::size_t size, std::string& reason) override {
    while (size > 0) {
      // WriteFile takes a 32-bit count; the buffer never comes near it, a caller's block might.
      const DWORD chunk = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
      DWORD done = 0;
      if (!WriteFile(handle_, data, chunk, &done, nullptr)) {
        reason = SystemMessage(GetLastError());
        return false;
      }
      if (done == 0) {
        reason = SystemMessage(ERROR_WRITE_FAULT);
        return false;
      }
      data += done;
      size -= done;
    }
    return true;
  }

  bool SyncSystemFile(std::string& reason) override {
    if (FlushFileBuffers(handle_)) return true;
    reason = SystemMessage(GetLastError());
    return false;
  }

  bool CloseSystemFile(std::string& reason) override {
    if (writeOutOnClose_) WriteOut(handle_);
    const BOOL closed = CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
    if (!closed) reason = SystemMessage(GetLastError());
    return closed != FALSE;
  }

 private:
  HANDLE handle_;
  bool writeOutOnClose_;
};

class Win32DirectoryLock : public DirectoryLock {
 public:
  explicit Win32DirectoryLock(HANDLE handle) : handle_(handle) {}
  // The file was opened to be deleted when closed: it goes also when the process is ended.
  ~Win32DirectoryLock() override { CloseHandle(handle_); }
  Win32DirectoryLock(const Win32DirectoryLock&) = delete;
  Win32DirectoryLock& operator=(const Win32DirectoryLock&) = delete;

 private:
  HANDLE handle_;
};

[[noreturn]] void Fail(const std::string& path, DWORD code) {
  throw WriteError(path, SystemMessage(code));
}

bool IsMissing(DWORD code) {
  return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
}

// Closes a handle however the work with it ends.
class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() { Reset(INVALID_HANDLE_VALUE); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE Get() const { return handle_; }
  HANDLE Release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }
  void Reset(HANDLE handle) {
    if (Valid()) CloseHandle(handle_);
    handle_ = handle;
  }

 private:
  HANDLE handle_;
};

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// The entry itself, whatever it is: a directory too, and a link rather than what it points to.
constexpr DWORD kEntryItself = FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT;

// What the program asks of an open entry.
struct EntryFacts {
  DWORD attributes = 0;
  std::uint64_t size = 0;
  std::uint64_t index = 0;  // the file's index on its volume
};

using QueryInformationFile = decltype(&NtQueryInformationFile);

QueryInformationFile QueryWithoutVolume() {
  static const QueryInformationFile function = [] {
    const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll == nullptr ? nullptr
                            : reinterpret_cast<QueryInformationFile>(
                                  reinterpret_cast<void*>(GetProcAddress(ntdll, "NtQueryInformationFile")));
  }();
  return function;
}

// The facts of the open entry `handle`; false when the system refuses them, GetLastError() saying why.
// GetFileInformationByHandle gives them too, but asks the volume for its serial number every time, which
// under Wine costs four times the opening of the file: two queries that leave the volume alone go first.
bool FactsOf(HANDLE handle, EntryFacts& facts) {
  if (const QueryInformationFile query = QueryWithoutVolume()) {
    IO_STATUS_BLOCK status;
    FILE_NETWORK_OPEN_INFORMATION open;
    FILE_INTERNAL_INFORMATION internal;
    if (query(handle, &status, &open, sizeof open, FileNetworkOpenInformation) >= 0 &&
        query(handle, &status, &internal, sizeof internal, FileInternalInformation) >= 0) {
      facts = {open.FileAttributes, static_cast<std::uint64_t>(open.EndOfFile.QuadPart),
               static_cast<std::uint64_t>(internal.IndexNumber.QuadPart)};
      return true;
    }
  }
  BY_HANDLE_FILE_INFORMATION information;
  if (!GetFileInformationByHandle(handle, &information)) return false;
  facts = {information.dwFileAttributes,
           static_cast<std::uint64_t>(information.nFileSizeHigh) << 32 | information.nFileSizeLow,
           static_cast<std::uint64_t>(information.nFileIndexHigh) << 32 | information.nFileIndexLow};
  return true;
}

// What an entry with `attributes` is, when that alone says it; nothing for a file that may be written.
std::optional<EntryKind> KindOf(DWORD attributes) {
  // A junction, a directory that leads elsewhere, is no link to replace like a file.
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
    return EntryKind::kLink;
  if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0) return EntryKind::kOther;
  if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) return EntryKind::kReadOnlyFile;
  return std::nullopt;
}

// Why the entry with `attributes` can never be the lock file, or nothing when it may be.
std::optional<Message> NotALockFile(DWORD attributes) {
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return Message("IDS_IT_IS_A_LINK"_text);
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return Message("IDS_IT_IS_NOT_A_FILE"_text);
  // Windows refuses to open a read-only file to be deleted when closed (Wine lets an administrator).
  if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) return Message(SystemMessage(ERROR_ACCESS_DENIED));
  return std::nullopt;
}

[[noreturn]] void LockUnusable(const std::string& path, Message why) {
  throw WriteError(path, Message("IDS_LOCK_UNUSABLE"_text, {std::move(why)}));
}

// A folder worked in by path, held open meanwhile without delete sharing: nobody can rename it, remove
// it or put a link in its place while the work inside goes on. The folders inside it are opened by
// Win32FileSystem::OpenFolder (through PathFolder::OpenFolder), held and checked alike.
class Win32Folder : public PathFolder {
 public:
  Win32Folder(std::string path, char separator, HANDLE handle, FileSystem& files)
      : PathFolder(std::move(path), separator, files), handle_(handle) {}
  // Closed before the folder is removed: the handle would keep it from going.
  ~Win32Folder() override { CloseHandle(handle_); }
  Win32Folder(const Win32Folder&) = delete;
  Win32Folder& operator=(const Win32Folder&) = delete;

 private:
  HANDLE handle_;
};

// A plain file open for reading that nobody may write, rename or remove while it is held: what is read of
// it stays the file's until it is let go.
class Win32ExistingFile : public ExistingFile {
 public:
  Win32ExistingFile(std::string path, HANDLE handle, const EntryStatus& status)
      : path_(std::move(path)), handle_(handle), status_(status) {}
  ~Win32ExistingFile() override { CloseHandle(handle_); }
  Win32ExistingFile(const Win32ExistingFile&) = delete;
  Win32ExistingFile& operator=(const Win32ExistingFile&) = delete;

  const EntryStatus& Status() const override { return status_; }

  std::size_t ReadAt(std::uint64_t offset, char* data, std::size_t size) override {
    OVERLAPPED at = {};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    if (ReadFile(handle_, data, static_cast<DWORD>(size), &got, &at)) return got;
    const DWORD code = GetLastError();
    if (code == ERROR_HANDLE_EOF) return 0;
    Fail(path_, code);
  }

  bool Unchanged() override { return true; }

 private:
  std::string path_;
  HANDLE handle_;
  EntryStatus status_;
};

class Win32FileSystem : public FileSystem {
 public:
  std::unique_ptr<OutputFile> Create(const std::string& path) override {
    // Others may read or write the file while we do: Hangarix may have the old project open.
    const HANDLE handle = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) Fail(path, GetLastError());
    return std::make_unique<Win32OutputFile>(path, handle);
  }

  // A new file takes the folder's permissions, as the one it replaces did: nothing to carry over.
  std::unique_ptr<OutputFile> CreateNew(const std::string& path, bool hidden, const EntryStatus*) override {
    const HANDLE handle =
        CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_NEW,
                    hidden ? FILE_ATTRIBUTE_HIDDEN : FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      const DWORD code = GetLastError();
      if (code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS) return nullptr;
      Fail(path, code);
    }
    return std::make_unique<Win32OutputFile>(path, handle, true);
  }

  std::unique_ptr<OutputFile> OpenToWriteOver(const std::string& path) override {
    // The link itself is opened, not what it points to, and then refused.
    const HANDLE handle =
        CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) Fail(path, GetLastError());
    BY_HANDLE_FILE_INFORMATION information;
    const bool plain =
        GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &information) &&
        (information.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) == 0;
    if (!plain) {
      CloseHandle(handle);
      throw WriteError(path, Message("IDS_LINK_OR_NOT_A_FILE"_text));
    }
    if (!SetEndOfFile(handle)) {
      const DWORD code = GetLastError();
      CloseHandle(handle);
      Fail(path, code);
    }
    return std::make_unique<Win32OutputFile>(path, handle);
  }

  std::vector<std::string> List(const std::string& directory) override {
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA((directory + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) Fail(directory, GetLastError());
    std::vector<std::string> names;
    do {
      const std::string name = found.cFileName;
      if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileA(search, &found));
    const DWORD code = GetLastError();
    FindClose(search);
    if (code != ERROR_NO_MORE_FILES) Fail(directory, code);
    return names;
  }

  std::optional<std::string> Read(const std::string& path, std::uint64_t limit, bool ownPlainFile) override {
    const Handle file(
        CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                    ownPlainFile ? FILE_FLAG_OPEN_REPARSE_POINT : FILE_ATTRIBUTE_NORMAL, nullptr));
    // A device could give bytes without end.
    if (!file.Valid() || GetFileType(file.Get()) != FILE_TYPE_DISK) return std::nullopt;
    if (ownPlainFile) {
      EntryFacts facts;
      if (!FactsOf(file.Get(), facts) ||
          (facts.attributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) != 0)
        return std::nullopt;
    }
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file.Get(), &size) || size.QuadPart < 0 ||
        static_cast<std::uint64_t>(size.QuadPart) > limit)
      return std::nullopt;
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(size.QuadPart));
    char block[64 * 1024];
    for (;;) {
      // One byte past the limit at most, which tells a file that grew while it was read: as much too
      // large as one that was.
      const std::uint64_t wanted = limit - bytes.size() + 1;
      DWORD got = 0;
      if (!ReadFile(file.Get(), block, wanted < sizeof block ? static_cast<DWORD>(wanted) : sizeof block,
                    &got, nullptr))
        return std::nullopt;
      if (got == 0) return bytes;
      if (bytes.size() + got > limit) return std::nullopt;
      bytes.append(block, got);
    }
  }

  std::unique_ptr<ExistingFile> OpenExisting(const std::string& path) override {
    // Shared for reading alone: while it is compared nobody writes it, and a file another program holds
    // open (Hangarix, letting others write) is not opened here and is written over as before. The right to
    // delete tells, as in Status, that it can be renamed over.
    Handle file(CreateFileA(path.c_str(), GENERIC_READ | DELETE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    EntryFacts facts;
    if (!file.Valid() || GetFileType(file.Get()) != FILE_TYPE_DISK || !FactsOf(file.Get(), facts) ||
        KindOf(facts.attributes))
      return nullptr;
    EntryStatus status;
    status.kind = EntryKind::kFile;
    status.size = facts.size;
    try {
      status.identity = {FileIdentity::System::kWindows, VolumeOf(path, file.Get()), facts.index};
    } catch (const WriteError&) {
      return nullptr;
    }
    return std::make_unique<Win32ExistingFile>(path, file.Release(), status);
  }

  EntryStatus Status(const std::string& path) override {
    // Asking for the right to delete tells at once whether the file can be renamed over: Hangarix keeps
    // the project it shows open without letting that, letting others read and write, and such a file is
    // written over in place instead. Its attributes are read whatever the other program lets.
    Handle entry(CreateFileA(path.c_str(), DELETE | FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                             kEntryItself, nullptr));
    DWORD refused = ERROR_SUCCESS;
    if (!entry.Valid()) {
      refused = GetLastError();
      if (IsMissing(refused)) return EntryStatus{};
      entry.Reset(CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                              kEntryItself, nullptr));
      if (!entry.Valid()) {
        const DWORD code = GetLastError();
        if (IsMissing(code)) return EntryStatus{};
        Fail(path, code);
      }
    }
    // Windows keeps no owner the program looks at: every entry counts as this user's own.
    EntryStatus status;
    if (GetFileType(entry.Get()) != FILE_TYPE_DISK) {
      status.kind = EntryKind::kOther;
      return status;
    }
    EntryFacts facts;
    if (!FactsOf(entry.Get(), facts)) Fail(path, GetLastError());
    status.identity = {FileIdentity::System::kWindows, VolumeOf(path, entry.Get()), facts.index};
    status.size = facts.size;
    const DWORD attributes = facts.attributes;
    if (const std::optional<EntryKind> kind = KindOf(attributes)) {
      status.kind = *kind;
      // Nor is a junction a folder to enter.
      status.directory = (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ==
                         FILE_ATTRIBUTE_DIRECTORY;
      return status;
    }
    status.kind = EntryKind::kFile;
    if (refused == ERROR_SUCCESS) return status;
    if (refused != ERROR_SHARING_VIOLATION) Fail(path, refused);
    entry.Reset(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!entry.Valid()) Fail(path, GetLastError());
    status.kind = EntryKind::kHeldFile;
    return status;
  }

  void Replace(const std::string& from, const std::string& to) override {
    // Write-through: the rename is on the disk when the call returns.
    if (!MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      const DWORD code = GetLastError();
      Fail(IsMissing(code) ? from : to, code);
    }
  }

  void Remove(const std::string& path) override {
    if (!DeleteFileA(path.c_str())) Fail(path, GetLastError());
  }

  bool MakeHiddenDirectory(const std::string& path) override {
    if (!CreateDirectoryA(path.c_str(), nullptr)) {
      const DWORD code = GetLastError();
      if (code == ERROR_ALREADY_EXISTS) return false;
      Fail(path, code);
    }
    // Hiding is a courtesy to the user's folder view; a folder that stays visible works all the same.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_HIDDEN);
    return true;
  }

  std::unique_ptr<Folder> OpenFolder(const std::string& path) override {
    // Without delete sharing: while it is held, the folder cannot be renamed or removed.
    Handle folder(CreateFileA(path.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, kEntryItself,
                              nullptr));
    EntryFacts facts;
    if (!folder.Valid() || GetFileType(folder.Get()) != FILE_TYPE_DISK || !FactsOf(folder.Get(), facts) ||
        (facts.attributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) !=
            FILE_ATTRIBUTE_DIRECTORY)
      return nullptr;
    const std::size_t separator = path.find_last_of("/\\");
    return std::make_unique<Win32Folder>(path, separator == std::string::npos ? '\\' : path[separator],
                                         folder.Release(), *this);
  }

  void RemoveEmptyDirectory(const std::string& path) override {
    if (!RemoveDirectoryA(path.c_str())) Fail(path, GetLastError());
  }

  void SyncFolder(const std::string& folder) override {
    // Every staged file was handed to the disk as it was closed; one full flush empties the disk's cache
    // of them all. Any file of the folder serves: the cache is the disk's.
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) Fail(folder, GetLastError());
    std::string file;
    do {
      if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) file = folder + "\\" + found.cFileName;
    } while (file.empty() && FindNextFileA(search, &found));
    FindClose(search);
    if (file.empty()) return;
    const HANDLE handle = CreateFileA(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) Fail(file, GetLastError());
    const BOOL flushed = FlushFileBuffers(handle);
    const DWORD code = GetLastError();
    CloseHandle(handle);
    if (!flushed) Fail(file, code);
  }

  void SyncDirectory(const std::string&) override {
    // Renames are written through as they are made, and the file system's log keeps the folder whole.
  }

  std::unique_ptr<DirectoryLock> Lock(const std::string& path, std::chrono::milliseconds patience,
                                      const std::function<void()>& waiting,
                                      const std::function<void()>& stopRequested) override {
    // Opened for this process alone, which is the lock, and deleted when closed, which the system does
    // also for a process that is ended.
    return WaitForLock(patience, waiting, stopRequested, [&path]() -> std::unique_ptr<DirectoryLock> {
      // Looked at before it is opened, as opening deletes it when closed, and a directory or a
      // read-only file would be refused as if held: only a plain file that may be written can serve.
      const DWORD found = GetFileAttributesA(path.c_str());
      if (found != INVALID_FILE_ATTRIBUTES) {
        if (std::optional<Message> why = NotALockFile(found)) LockUnusable(path, std::move(*why));
      }
      const HANDLE handle = CreateFileA(
          path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, OPEN_ALWAYS,
          FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
      if (handle != INVALID_HANDLE_VALUE) {
        auto lock = std::make_unique<Win32DirectoryLock>(handle);
        // A link put in its place since it was looked at: refused, and removed as the handle closes,
        // never what it points to.
        EntryFacts facts;
        if (!FactsOf(handle, facts)) Fail(path, GetLastError());
        if (std::optional<Message> why = NotALockFile(facts.attributes)) LockUnusable(path, std::move(*why));
        return lock;
      }
      const DWORD code = GetLastError();
      if (code == ERROR_SHARING_VIOLATION) return nullptr;
      // Access is denied while the last run's file is still being deleted (or a read-only file or a
      // directory came since it was looked at); for good when there is no file and we may not make one.
      if (code == ERROR_ACCESS_DENIED) {
        const DWORD now = GetFileAttributesA(path.c_str());
        if (now != INVALID_FILE_ATTRIBUTES) {
          if (std::optional<Message> why = NotALockFile(now)) LockUnusable(path, std::move(*why));
          return nullptr;
        }
      }
      Fail(path, code);
    });
  }

  const FileNames& Names() const override { return SameBytesFileNames(); }

 private:
  // The serial number of the volume that holds the entries of `path`'s directory, asked of the volume
  // (through the open entry `handle`) once for each directory: a run asks of many entries in few.
  std::uint64_t VolumeOf(const std::string& path, HANDLE handle) {
    const std::string directory = path.substr(0, path.find_last_of("/\\") + 1);
    if (const auto known = volumes_.find(directory); known != volumes_.end()) return known->second;
    DWORD serial = 0;
    if (!GetVolumeInformationByHandleW(handle, nullptr, 0, &serial, nullptr, nullptr, nullptr, 0))
      Fail(path, GetLastError());
    if (volumes_.size() >= 64) volumes_.clear();
    volumes_.emplace(directory, serial);
    return serial;
  }

  std::map<std::string, std::uint64_t> volumes_;
};

}  // namespace

std::unique_ptr<FileSystem> MakePlatformFileSystem() {
  return std::make_unique<Win32FileSystem>();
}

}  // namespace kwc2hx
