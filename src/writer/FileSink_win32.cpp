/*
 * Carries out the writer's file work through the Win32 calls that take byte strings. Create and
 * CreateNew hand an open handle to a buffered file, which then owns and closes it. Failures mostly
 * become a WriteError with the path and the system's message, while a name already taken, an
 * unreadable file or a missing entry comes back as a value. GetLastError holds only the latest
 * code, so it is read before any clean-up call that could replace it.
 */
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "writer/BufferedOutputFile.h"
#include "writer/FileSystem.h"
#include "writer/WriteError.h"

namespace kwc2hx {

namespace {

// The system's own words for an error code, without the closing full stop and line break it adds.
std::string SystemMessage(DWORD code) {
  // With ALLOCATE_BUFFER the system makes the buffer and stores its address here, hence the cast
  // of &text below; LocalFree gives it back.
  char* text = nullptr;
  // IGNORE_INSERTS leaves placeholders such as %1 in the message as they are, since no arguments
  // are passed for them.
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string message;
  if (length > 0 && text != nullptr) message.assign(text, length);
  if (text != nullptr) LocalFree(text);
  // "Access is denied.\r\n" becomes "Access is denied", ready to stand inside a longer sentence.
  while (!message.empty() && (message.back() == '\r' || message.back() == '\n' || message.back() == ' ' ||
                              message.back() == '.')) {
    message.pop_back();
  }
  // A code the system has no words for still gives a reason, such as "system error 1234".
  if (message.empty()) message = "system error " + std::to_string(code);
  return message;
}

class Win32OutputFile : public BufferedOutputFile {
 public:
  Win32OutputFile(std::string path, HANDLE handle) : BufferedOutputFile(std::move(path)), handle_(handle) {}
  // Must run in this class: by the time the base destructor runs, the overrides that write and
  // close are gone.
  ~Win32OutputFile() override { CloseQuietly(); }

  // A copy would close the same handle a second time.
  Win32OutputFile(const Win32OutputFile&) = delete;
  Win32OutputFile& operator=(const Win32OutputFile&) = delete;

 protected:
  bool WriteToSystem(const char* data, std::size_t size, std::string& reason) override {
    // Goes on until everything is written; a block of 2.5 GiB goes out as pieces of 1, 1 and 0.5
    // GiB if each is taken whole.
    while (size > 0) {
      // WriteFile takes a 32-bit count; the buffer never comes near it, a caller's block might.
      const DWORD chunk = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
      DWORD done = 0;
      if (!WriteFile(handle_, data, chunk, &done, nullptr)) {
        reason = SystemMessage(GetLastError());
        return false;
      }
      // Success with nothing written would repeat this loop for ever, so it counts as a write
      // fault.
      if (done == 0) {
        reason = SystemMessage(ERROR_WRITE_FAULT);
        return false;
      }
      data += done;
      size -= done;
    }
    return true;
  }

  bool CloseSystemFile(std::string& reason) override {
    const BOOL closed = CloseHandle(handle_);
    // Given up even when closing fails, so the old handle is not used again.
    handle_ = INVALID_HANDLE_VALUE;
    if (!closed) reason = SystemMessage(GetLastError());
    return closed != FALSE;
  }

 private:
  HANDLE handle_;
};

// Takes the code as an argument, so the caller can read it before other calls change it.
[[noreturn]] void Fail(const std::string& path, DWORD code) {
  throw WriteError(path, SystemMessage(code));
}

// The first code means that the last name is missing, the second that a folder on the way to it
// is.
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

  std::unique_ptr<OutputFile> CreateNew(const std::string& path) override {
    // CREATE_NEW tests for the name and creates the file in one step, so two runs cannot both get
    // it.
    const HANDLE handle = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      const DWORD code = GetLastError();
      // A name already taken is an answer for the caller, given as null, not an error.
      if (code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS) return nullptr;
      Fail(path, code);
    }
    return std::make_unique<Win32OutputFile>(path, handle);
  }

  std::vector<std::string> List(const std::string& directory) override {
    WIN32_FIND_DATAA found;
    // `directory` must end in a separator: "out\" searches "out\*", everything inside, while "out"
    // would search "out*", the names beside it that begin with "out".
    const HANDLE search = FindFirstFileA((directory + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) Fail(directory, GetLastError());
    std::vector<std::string> names;
    do {
      const std::string name = found.cFileName;
      if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileA(search, &found));
    // Read before FindClose, which may change it. The loop also ends on an error, and only
    // ERROR_NO_MORE_FILES means that the list is complete.
    const DWORD code = GetLastError();
    FindClose(search);
    if (code != ERROR_NO_MORE_FILES) Fail(directory, code);
    return names;
  }

  std::optional<std::string> Read(const std::string& path) override {
    // Sharing for writing lets the file be opened while another program has it open to write. A
    // directory cannot be opened with these flags and so gives nullopt.
    const HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
    // Leaves out pipes and consoles, where reading could wait without end.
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
      // A successful read of no bytes is the end of the file; an empty file gives an empty string,
      // not nullopt.
      if (got == 0) break;
      bytes.append(block, got);
    }
    CloseHandle(handle);
    // What was read before an error is dropped, so a caller does not take part of a file for the
    // whole.
    if (!ok) return std::nullopt;
    return bytes;
  }

  EntryKind Kind(const std::string& path) override {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
      const DWORD code = GetLastError();
      // A missing folder on the way counts as nothing too, not as an error.
      if (IsMissing(code)) return EntryKind::kNothing;
      Fail(path, code);
    }
    if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0) return EntryKind::kOther;
    // Goes by the read-only attribute alone; access rights are not asked, so a kFile may still
    // refuse to be written.
    return (attributes & FILE_ATTRIBUTE_READONLY) != 0 ? EntryKind::kReadOnlyFile : EntryKind::kFile;
  }

  void Move(const std::string& from, const std::string& to) override {
    // Without MOVEFILE_REPLACE_EXISTING an existing `to` makes it fail.
    if (!MoveFileExA(from.c_str(), to.c_str(), 0)) {
      const DWORD code = GetLastError();
      // Names the path that is at fault: `to` when it already exists, otherwise `from`.
      Fail(code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS ? to : from, code);
    }
  }

  void Remove(const std::string& path) override {
    if (!DeleteFileA(path.c_str())) Fail(path, GetLastError());
  }

  bool MakeHiddenDirectory(const std::string& path) override {
    if (!CreateDirectoryA(path.c_str(), nullptr)) {
      const DWORD code = GetLastError();
      // False for anything of that name, a file as well as a folder.
      if (code == ERROR_ALREADY_EXISTS) return false;
      Fail(path, code);
    }
    // Hiding is a courtesy to the user's folder view; a folder that stays visible works all the same.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_HIDDEN);
    return true;
  }

  void RemoveEmptyDirectory(const std::string& path) override {
    // Fails on a folder that still holds something, so nothing inside is lost.
    if (!RemoveDirectoryA(path.c_str())) Fail(path, GetLastError());
  }

  std::string FileName(std::string_view windows1252) const override { return std::string(windows1252); }

  // Passes the bytes on unchanged and so has a value for every name, unlike a conversion that can
  // fail.
  std::optional<std::string> NameText(std::string_view fileName) const override {
    return std::string(fileName);
  }
};

}  // namespace

std::unique_ptr<FileSystem> MakePlatformFileSystem() {
  return std::make_unique<Win32FileSystem>();
}

// The same object serves as the sink, seen through the narrower interface.
std::unique_ptr<FileSink> MakePlatformFileSink() {
  return MakePlatformFileSystem();
}

}  // namespace kwc2hx
