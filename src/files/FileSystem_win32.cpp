#include <windows.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "files/BufferedOutputFile.h"
#include "files/FileSystem.h"
#include "files/WriteError.h"
#include "texts/TextIds.h"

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

class Win32FileSystem : public FileSystem {
 public:
  std::unique_ptr<OutputFile> Create(const std::string& path) override {
    // Others may read or write the file while we do: Hangarix may have the old project open.
    const HANDLE handle = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) Fail(path, GetLastError());
    return std::make_unique<Win32OutputFile>(path, handle);
  }

  std::unique_ptr<OutputFile> CreateNew(const std::string& path, bool hidden) override {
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
      throw WriteError(path, Message(IDS_LINK_OR_NOT_A_FILE));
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

  std::optional<std::string> Read(const std::string& path) override {
    const HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
    if (GetFileType(handle) != FILE_TYPE_DISK) {
      CloseHandle(handle);
      return std::nullopt;
    }
    std::string bytes;
    char block[64 * 1024];
    bool ok = true;
    for (;;) {
      DWORD got = 0;
      if (!ReadFile(handle, block, sizeof block, &got, nullptr)) {
        ok = false;
        break;
      }
      if (got == 0) break;
      bytes.append(block, got);
    }
    CloseHandle(handle);
    if (!ok) return std::nullopt;
    return bytes;
  }

  EntryKind Kind(const std::string& path) override {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
      const DWORD code = GetLastError();
      if (IsMissing(code)) return EntryKind::kNothing;
      Fail(path, code);
    }
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
      return EntryKind::kLink;
    if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0) return EntryKind::kOther;
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) return EntryKind::kReadOnlyFile;
    // A file is replaced by renaming over it, which needs it free for deleting: Hangarix keeps the project
    // it shows open without that, letting others read and write, and then it is written over in place.
    const HANDLE probe =
        CreateFileA(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (probe != INVALID_HANDLE_VALUE) {
      CloseHandle(probe);
      return EntryKind::kFile;
    }
    const DWORD refused = GetLastError();
    if (refused != ERROR_SHARING_VIOLATION) Fail(path, refused);
    const HANDLE writable = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (writable == INVALID_HANDLE_VALUE) Fail(path, GetLastError());
    CloseHandle(writable);
    return EntryKind::kHeldFile;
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

  void RemoveEmptyDirectory(const std::string& path) override {
    if (!RemoveDirectoryA(path.c_str())) Fail(path, GetLastError());
  }

  void CopyOwnerAndMode(const std::string&, const std::string&) override {
    // A new file takes the folder's permissions, as the old one did.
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
      const HANDLE handle =
          CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, OPEN_ALWAYS,
                      FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
      if (handle != INVALID_HANDLE_VALUE) return std::make_unique<Win32DirectoryLock>(handle);
      const DWORD code = GetLastError();
      // Access is denied while the last run's file is still being deleted; or for good, when there is no
      // such file and we may not make one.
      const bool held =
          code == ERROR_SHARING_VIOLATION ||
          (code == ERROR_ACCESS_DENIED && GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES);
      if (!held) Fail(path, code);
      return nullptr;
    });
  }

  std::string FileName(std::string_view windows1252) const override { return std::string(windows1252); }

  std::optional<std::string> NameText(std::string_view fileName) const override {
    return std::string(fileName);
  }
};

}  // namespace

std::unique_ptr<FileSystem> MakePlatformFileSystem() {
  return std::make_unique<Win32FileSystem>();
}

}  // namespace kwc2hx
