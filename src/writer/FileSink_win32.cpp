#include <windows.h>

#include <string>

#include "writer/FileSink.h"
#include "writer/WriteError.h"

namespace kwc2hx {

namespace {

// Bytes gathered before they go to the system: a polygon file is one write, a big part file a few.
constexpr std::size_t kBufferSize = 64 * 1024;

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

class Win32OutputFile : public OutputFile {
 public:
  Win32OutputFile(std::string path, HANDLE handle) : path_(std::move(path)), handle_(handle) {}

  ~Win32OutputFile() override {
    if (handle_ == INVALID_HANDLE_VALUE) return;
    // Keep what was written; an error here has nobody left to tell.
    WriteAll(buffer_.data(), buffer_.size());
    CloseHandle(handle_);
  }

  Win32OutputFile(const Win32OutputFile&) = delete;
  Win32OutputFile& operator=(const Win32OutputFile&) = delete;

  void Write(std::string_view bytes) override {
    RequireOpen();
    if (buffer_.size() + bytes.size() > kBufferSize) Flush();
    if (bytes.size() >= kBufferSize) {
      if (!WriteAll(bytes.data(), bytes.size())) Fail(GetLastError());
      return;
    }
    buffer_.append(bytes);
  }

  void Flush() override {
    RequireOpen();
    if (buffer_.empty()) return;
    const bool written = WriteAll(buffer_.data(), buffer_.size());
    const DWORD error = GetLastError();
    buffer_.clear();
    if (!written) Fail(error);
  }

  void Close() override {
    RequireOpen();
    const bool written = WriteAll(buffer_.data(), buffer_.size());
    const DWORD writeError = GetLastError();
    buffer_.clear();
    const BOOL closed = CloseHandle(handle_);
    const DWORD closeError = GetLastError();
    handle_ = INVALID_HANDLE_VALUE;
    if (!written) Fail(writeError);
    if (!closed) Fail(closeError);
  }

 private:
  bool WriteAll(const char* data, std::size_t size) {
    while (size > 0) {
      // WriteFile takes a 32-bit count; the buffer never comes near it, a caller's block might.
      const DWORD chunk = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
      DWORD done = 0;
      if (!WriteFile(handle_, data, chunk, &done, nullptr)) return false;
      if (done == 0) {
        SetLastError(ERROR_WRITE_FAULT);
        return false;
      }
      data += done;
      size -= done;
    }
    return true;
  }

  void RequireOpen() const {
    if (handle_ == INVALID_HANDLE_VALUE) throw WriteError(path_, "the file is already closed");
  }

  [[noreturn]] void Fail(DWORD error) const { throw WriteError(path_, SystemMessage(error)); }

  std::string path_;
  HANDLE handle_;
  std::string buffer_;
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
