#include "support/ScriptedPlatform.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace kwc2hx::test {

class ScriptedPlatform::RecordedProgress : public ProgressDisplay {
 public:
  explicit RecordedProgress(std::vector<std::string>& transcript) : transcript_(transcript) {}
  void Open() override { transcript_.push_back("progress: open"); }
  void SetRange(int files) override { transcript_.push_back("progress: range " + std::to_string(files)); }
  void SetText(const std::string& text) override { transcript_.push_back("progress: " + text); }
  void Step() override { transcript_.push_back("progress: step"); }
  void Close() override { transcript_.push_back("progress: close"); }

 private:
  std::vector<std::string>& transcript_;
};

ScriptedPlatform::ScriptedPlatform()
    : currentDirectory(std::filesystem::current_path().string()),
      progress_(std::make_unique<RecordedProgress>(transcript)) {}

ScriptedPlatform::~ScriptedPlatform() = default;

ScriptedPlatform& ScriptedPlatform::Confirm(DialogTexts texts) {
  dialogs_.emplace_back(std::move(texts));
  return *this;
}

ScriptedPlatform& ScriptedPlatform::Cancel() {
  dialogs_.emplace_back(std::nullopt);
  return *this;
}

ScriptedPlatform& ScriptedPlatform::Answer(bool yes) {
  answers_.push_back(yes);
  return *this;
}

std::optional<DialogTexts> ScriptedPlatform::AskOutputSettings() {
  transcript.push_back("dialog");
  if (onDialog) onDialog();
  if (dialogs_.empty()) {
    transcript.push_back("dialog not in the script: cancelled");
    return std::nullopt;
  }
  std::optional<DialogTexts> next = std::move(dialogs_.front());
  dialogs_.pop_front();
  return next;
}

void ScriptedPlatform::ShowMessage(const std::string& text, MessageKind kind) {
  const char* label = kind == MessageKind::kError     ? "error: "
                      : kind == MessageKind::kWarning ? "warning: "
                                                      : "message: ";
  transcript.push_back(label + text);
  if (onMessage) onMessage();
}

bool ScriptedPlatform::AskYesNo(const std::string& question) {
  bool yes = false;
  if (answers_.empty()) {
    transcript.push_back("question not in the script: " + question);
  } else {
    yes = answers_.front();
    answers_.pop_front();
  }
  transcript.push_back("question: " + question + (yes ? " -> Yes" : " -> No"));
  return yes;
}

bool ScriptedPlatform::DirectoryExists(const std::string& path) {
  if (missingDirectories.contains(path)) return false;
  struct stat status;
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string ScriptedPlatform::AbsolutePath(const std::string& path) {
  if (path.empty() || path.front() == '/') return path;
  return currentDirectory + "/" + path;
}

bool ScriptedPlatform::FileExists(const std::string& path) {
  struct stat status;
  return ::lstat(path.c_str(), &status) == 0;
}

bool ScriptedPlatform::MakeDirectory(const std::string& path) {
  if (creationFails || ::mkdir(path.c_str(), 0777) != 0) return false;
  createdDirectories.push_back(path);
  return true;
}

FileSystem& ScriptedPlatform::Files() {
  if (fileSystem != nullptr) return *fileSystem;
  if (!files_) files_ = MakePlatformFileSystem();
  return *files_;
}

ProgressDisplay& ScriptedPlatform::Progress() {
  return *progress_;
}

std::vector<std::string> ScriptedPlatform::Shown() const {
  std::vector<std::string> shown;
  for (const std::string& line : transcript) {
    if (!line.starts_with("progress: ")) shown.push_back(line);
  }
  return shown;
}

}  // namespace kwc2hx::test
