#include <windows.h>

#include <string>

#include "writer/BufferedOutputFile.h"
#include "writer/FileSink.h"
#include "writer/WriteError.h"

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

class Win32OutputFile : public BufferedOutputFile {
 public:
  Win32OutputFile(std::string path, HANDLE handle) : BufferedOutputFile(std::move(path)), handle_(handle) {}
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

  bool CloseSystemFile(std::string& reason) override {
    const BOOL closed = CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
    if (!closed) reason = SystemMessage(GetLastError());
    return closed != FALSE;
  }

 private:
  HANDLE handle_;
};

class Win32FileSink : public FileSink {
 public:
  std::unique_ptr<OutputFile> Create(const std::string& path) override {
    // Others may read or write the file while we do: Hangarix may have the old project open.
    const HANDLE handle = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) throw WriteError(path, SystemMessage(GetLastError()));
    return std::make_unique<Win32OutputFile>(path, handle);
  }
};

}  // namespace

std::unique_ptr<FileSink> MakePlatformFileSink() {
  return std::make_unique<Win32FileSink>();
}

}  // namespace kwc2hx
