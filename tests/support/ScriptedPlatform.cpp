/*
 * Plays the user and the desktop from a script: tests queue dialog results and yes/no answers, and
 * the calls of the code under test take them from the front. What a user would see goes line by
 * line into `transcript`, which the progress display shares, so the order across windows can be
 * checked. Questions about directories and files go to the real disk, except where a test sets an
 * override.
 */
#include "support/ScriptedPlatform.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "texts/CompiledTexts.h"

namespace kwc2hx::test {

class ScriptedPlatform::RecordedProgress : public ProgressDisplay {
 public:
  // The window says its texts in the platform's language, which a test may set after construction.
  RecordedProgress(std::vector<std::string>& transcript, const UserLanguage& language)
      : transcript_(transcript), language_(language) {}
  void Open() override { transcript_.push_back("progress: open"); }
  void SetRange(int files) override { transcript_.push_back("progress: range " + std::to_string(files)); }
  void SetText(const Message& text) override {
    transcript_.push_back("progress: " +
                          text.Text([this](kwc2hx::TextId id) { return CompiledText(id, language_); }));
  }
  void Step() override { transcript_.push_back("progress: step"); }
  void Close() override { transcript_.push_back("progress: close"); }

 private:
  std::vector<std::string>& transcript_;
  const UserLanguage& language_;
};

ScriptedPlatform::ScriptedPlatform()
    : currentDirectory(std::filesystem::current_path().string()),
      progress_(std::make_unique<RecordedProgress>(transcript, language)) {}

ScriptedPlatform::~ScriptedPlatform() = default;

// Returns the platform so that calls can be chained. A dialog whose texts are refused takes the
// next entry too, so Confirm(a).Confirm(b) can serve one dialog that is corrected once.
ScriptedPlatform& ScriptedPlatform::Confirm(DialogTexts texts) {
  dialogs_.emplace_back(std::move(texts));
  return *this;
}

ScriptedPlatform& ScriptedPlatform::Cancel() {
  // An empty entry is a planned cancel; running out of entries also cancels, but leaves a line in
  // the transcript.
  dialogs_.emplace_back(std::nullopt);
  return *this;
}

ScriptedPlatform& ScriptedPlatform::Answer(bool yes) {
  answers_.push_back(yes);
  return *this;
}

std::optional<DialogTexts> ScriptedPlatform::AskOutputSettings(const std::string& designLine,
                                                               const std::string& furtherProjects,
                                                               const DialogCheck& check) {
  transcript.push_back("dialog");
  designLines.push_back(designLine);
  furtherProjectOffers.push_back(furtherProjects);
  // Runs before the script is looked at, so the hook can still queue the entry this dialog will
  // use.
  if (onDialog) onDialog();
  // Each round uses up one entry, so texts that keep being refused end in the cancel for an empty
  // script.
  for (;;) {
    if (dialogs_.empty()) {
      transcript.push_back("dialog not in the script: cancelled");
      return std::nullopt;
    }
    std::optional<DialogTexts> next = std::move(dialogs_.front());
    dialogs_.pop_front();
    if (!next) return std::nullopt;
    const std::optional<DialogProblem> problem = check(*next);
    if (!problem) return next;
    if (!problem->message.empty()) transcript.push_back("error: " + problem->message);
    transcript.push_back(std::string("focus: ") +
                         (problem->field == DialogField::kProjectName    ? "project filename"
                          : problem->field == DialogField::kAircraftName ? "aircraft name"
                                                                         : "output directory"));
  }
}

void ScriptedPlatform::ShowMessage(const std::string& text, MessageKind kind) {
  const char* label = kind == MessageKind::kError     ? "error: "
                      : kind == MessageKind::kWarning ? "warning: "
                                                      : "information: ";
  // Recorded before the hook runs, so the hook finds this message at the end of the transcript.
  transcript.push_back(label + text);
  if (onMessage) onMessage();
}

void ScriptedPlatform::ShowDone(const DoneReport& report) {
  for (const std::string& line : report.lines) transcript.push_back("done: " + line);
  doneFolders.push_back(report.folder);
  // Goes through ShowMessage, so it also fires `onMessage`, and Shown keeps it while dropping the
  // "done: " lines.
  if (!report.warnings.empty()) ShowMessage(report.warnings, MessageKind::kWarning);
}

bool ScriptedPlatform::AskYesNo(const std::string& question) {
  // An unplanned question is answered No and leaves two lines, the note that it was not in the
  // script and the question itself.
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
  // Matches the path exactly as spelled, and lets a test hide a directory that is really there.
  if (missingDirectories.contains(path)) return false;
  struct stat status;
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Works on the text alone: with "/work" as current directory, "out" gives "/work/out" and "../x"
// gives "/work/../x". An empty path stays empty.
std::string ScriptedPlatform::AbsolutePath(const std::string& path) {
  if (path.empty() || path.front() == '/') return path;
  return currentDirectory + "/" + path;
}

bool ScriptedPlatform::FileExists(const std::string& path) {
  struct stat status;
  // lstat does not follow links, so a link to nothing counts as existing, and so does a directory.
  return ::lstat(path.c_str(), &status) == 0;
}

std::optional<std::string> ScriptedPlatform::MakeDirectories(const std::string& path) {
  // A scripted failure returns before the disk is touched. An empty optional means success, also
  // when the directories were there already.
  if (!creationFailure.empty()) return creationFailure;
  std::error_code error;
  std::filesystem::create_directories(path, error);
  if (error) return error.message();
  createdDirectories.push_back(path);
  return std::nullopt;
}

FileSystem& ScriptedPlatform::Files() {
  // Asked on each call, so a test's own file system takes over whenever it is set; the platform's
  // is made at first need and then kept.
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
    if (!line.starts_with("progress: ") && !line.starts_with("done: ")) shown.push_back(line);
  }
  return shown;
}

std::vector<std::string> ScriptedPlatform::Done() const {
  std::vector<std::string> done;
  for (const std::string& line : transcript) {
    // 6 is the length of "done: ", so the lines come back as the report gave them.
    if (line.starts_with("done: ")) done.push_back(line.substr(6));
  }
  return done;
}

}  // namespace kwc2hx::test
