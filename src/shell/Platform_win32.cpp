#include <windows.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "shell/ActivationScope.h"
#include "shell/OutputSettingsDialog.h"
#include "shell/Platform.h"
#include "shell/ProgressWindow.h"
#include "shell/Texts.h"
#include "shell/Win32Module.h"
#include "shell/resources/resource.h"

namespace kwc2hx {

namespace {

constexpr char kHostKey[] = "SOFTWARE\\MORVANE\\KWFORGE\\PATHS";
constexpr char kHostValue[] = "APPLICATIONPATH";
// The host's folder is read into this many bytes, its terminating zero included.
constexpr DWORD kApplicationPathBytes = 132;

class Win32Platform : public Platform {
 public:
  Win32Platform() : language_(CurrentUserLanguage()), progress_(language_) {}

  std::optional<DialogTexts> AskOutputSettings(const std::string& designLine,
                                               const std::string& furtherProjects,
                                               const DialogCheck& check) override {
    progress_.Dismiss();
    return ShowOutputSettingsDialog(HostWindow(), language_, designLine, furtherProjects, check);
  }

  void ShowMessage(const std::string& text, MessageKind kind) override {
    // What the run says after the writer is its own news, not the progress window's.
    progress_.Dismiss();
    Box(text, MB_OK | IconOf(kind));
  }

  void ShowDone(const DoneReport& report) override {
    std::string text;
    for (const std::string& line : report.lines) text += (text.empty() ? "" : "\r\n") + line;
    const auto warnings = [&](HWND over) {
      if (!report.warnings.empty()) Box(report.warnings, MB_OK | IconOf(MessageKind::kWarning), over);
    };
    if (progress_.ShowDone(text, report.folder, warnings)) return;
    // Without the window (it could not be made) a box says it, and the warnings follow.
    Box(text, MB_OK | IconOf(MessageKind::kInformation));
    warnings(nullptr);
  }

  bool AskYesNo(const std::string& question) override {
    progress_.Dismiss();
    return Box(question, MB_YESNO | MB_ICONQUESTION) == IDYES;
  }

  bool DirectoryExists(const std::string& path) override {
    // Entering the directory is the test; the current directory is put back as it was. Its text is
    // read at its full length, however deep it is, so that it is restored exactly.
    const DWORD needed = GetCurrentDirectoryA(0, nullptr);
    std::vector<char> current(needed + 1, '\0');
    const DWORD length = needed > 0 ? GetCurrentDirectoryA(needed + 1, current.data()) : 0;
    if (!SetCurrentDirectoryA(path.c_str())) return false;
    if (length > 0 && length <= needed) SetCurrentDirectoryA(current.data());
    return true;
  }

  bool FileExists(const std::string& path) override {
    if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    const DWORD error = GetLastError();
    return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND && error != ERROR_INVALID_NAME;
  }

  std::string AbsolutePath(const std::string& path) override {
    // The length asked for first includes the terminating zero; the path may be longer than MAX_PATH.
    const DWORD needed = GetFullPathNameA(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return path;
    std::string full(needed, '\0');
    const DWORD length = GetFullPathNameA(path.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed) return path;
    full.resize(length);
    return full;
  }

  std::optional<std::string> MakeDirectories(const std::string& path) override {
    // The missing levels from the deepest up to the first that is there, then made from the top down.
    std::vector<std::string> missing;
    std::string level = path;
    for (;;) {
      while (!level.empty() && (level.back() == '\\' || level.back() == '/')) level.pop_back();
      if (level.empty() || level.back() == ':' ||
          GetFileAttributesA(level.c_str()) != INVALID_FILE_ATTRIBUTES)
        break;
      missing.push_back(level);
      const std::size_t separator = level.find_last_of("\\/");
      if (separator == std::string::npos) break;
      level.resize(separator);
    }
    if (missing.empty()) return SystemMessage(ERROR_ALREADY_EXISTS);
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
      if (!CreateDirectoryA(it->c_str(), nullptr)) {
        const DWORD error = GetLastError();
        for (auto made = missing.rbegin(); made != it; ++made) RemoveDirectoryA(made->c_str());
        return SystemMessage(error);
      }
    }
    return std::nullopt;
  }

  std::string GetApplicationPath() override {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kHostKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
    // One byte more than the value may fill, so that a value stored without its zero still ends.
    char buffer[kApplicationPathBytes + 1] = {};
    DWORD size = kApplicationPathBytes;
    const LONG read =
        RegQueryValueExA(key, kHostValue, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    if (read != ERROR_SUCCESS) return {};
    const std::string folder(buffer, strnlen(buffer, size));
    if (folder.size() >= kApplicationPathBytes) return {};
    return folder + '\\';
  }

  char PathSeparator() const override { return '\\'; }

  UserLanguage Language() const override { return language_; }

  FileSystem& Files() override {
    if (!files_) files_ = MakePlatformFileSystem();
    return *files_;
  }

  ProgressDisplay& Progress() override { return progress_; }

 private:
  // The system's words for `error`, "Access is denied.", or its number when it has none.
  static std::string SystemMessage(DWORD error) {
    char* text = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string message = length > 0 && text != nullptr ? std::string(text, length) : std::string();
    if (text != nullptr) LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
      message.pop_back();
    return message.empty() ? "system error " + std::to_string(error) : message;
  }

  static UINT IconOf(MessageKind kind) {
    return kind == MessageKind::kError         ? MB_ICONERROR
           : kind == MessageKind::kWarning     ? MB_ICONWARNING
           : kind == MessageKind::kInformation ? MB_ICONINFORMATION
                                               : 0;
  }

  // A box over `over`, or over the dialog while it is open, so that it stays with the window it speaks
  // of; over the host's window otherwise.
  int Box(const std::string& text, UINT type, HWND over = nullptr) const {
    const HWND dialog = OpenSettingsDialog();
    const HWND owner = over != nullptr ? over : dialog != nullptr ? dialog : HostWindow();
    const ActivationScope themed;
    // Without a host window the box still keeps the host's other windows from input while it is open.
    const std::string caption = LoadText("IDS_MESSAGE_CAPTION"_text, language_);
    return MessageBoxA(owner, text.c_str(), caption.c_str(), type | (owner == nullptr ? MB_TASKMODAL : 0));
  }

  const UserLanguage language_;
  std::unique_ptr<FileSystem> files_;
  ProgressWindow progress_;
};

}  // namespace

std::unique_ptr<Platform> MakePlatform() {
  return std::make_unique<Win32Platform>();
}

}  // namespace kwc2hx
