#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "shell/Platform.h"

namespace kwc2hx::test {

// A user in a script: what they type into "Output Information" on each OK or that they cancel, how they
// answer each question. One dialog takes the scripted texts one OK after the other until the run's check
// takes them or a Cancel comes. Everything the run shows is recorded in `transcript`, in order:
//   "dialog", "warning: TEXT" or "error: TEXT" by its kind (a refusal in the dialog is an error),
//   "focus: FIELD" (the field a refusal puts the user back into: "project filename", "aircraft name",
//   "output directory"), "question: TEXT -> Yes", "progress: open", "progress: range N" (files),
//   "progress: PART (part I of N)", "progress: step", "progress: close", and for a run that wrote its
//   project "done: LINE" for each line of its report, then its warnings as a "warning: TEXT".
// The dialog's line on the design goes into `designLines`, one per dialog.
// The directories and files are the real ones (the writer's own file sink), so that a test sees the
// project on disk; `missingDirectories` and `creationFailure` pretend otherwise, and `fileSystem` gives
// the writer another file system (the directory tests and the exchange file stay on disk).
class ScriptedPlatform : public Platform {
 public:
  ScriptedPlatform();
  ~ScriptedPlatform() override;

  // The next OK in a dialog: with these texts.
  ScriptedPlatform& Confirm(DialogTexts texts);
  // The next press in a dialog: Cancel.
  ScriptedPlatform& Cancel();
  // The next question: Yes or No.
  ScriptedPlatform& Answer(bool yes);

  std::optional<DialogTexts> AskOutputSettings(const std::string& designLine,
                                               const std::string& furtherProjects,
                                               const DialogCheck& check) override;
  void ShowMessage(const std::string& text, MessageKind kind) override;
  void ShowDone(const DoneReport& report) override;
  bool AskYesNo(const std::string& question) override;
  bool DirectoryExists(const std::string& path) override;
  // A relative path after `currentDirectory`.
  std::string AbsolutePath(const std::string& path) override;
  bool FileExists(const std::string& path) override;
  // Every missing level on disk, or `creationFailure` with nothing made.
  std::optional<std::string> MakeDirectories(const std::string& path) override;
  std::string GetApplicationPath() override { return applicationPath; }
  char PathSeparator() const override { return '/'; }
  UserLanguage Language() const override { return language; }
  FileSystem& Files() override;
  ProgressDisplay& Progress() override;

  // The recorded lines without the progress display's and its last state's.
  std::vector<std::string> Shown() const;
  // The lines of the last state of each run that wrote its project, without their "done: ".
  std::vector<std::string> Done() const;

  std::vector<std::string> transcript;
  std::string applicationPath;
  // The host's current directory, without its closing '/'; the test's own unless a test says otherwise.
  std::string currentDirectory;
  std::set<std::string> missingDirectories;
  // The system's reason that MakeDirectories gives when set.
  std::string creationFailure;
  // Each path MakeDirectories was asked for and made.
  std::vector<std::string> createdDirectories;
  // The language the run is to speak.
  UserLanguage language = UserLanguage::kEnglish;
  std::vector<std::string> designLines;
  std::vector<std::string> furtherProjectOffers;
  // The folder each report of a finished run offers to open.
  std::vector<std::string> doneFolders;  // the check box's text of each dialog, empty for none
  // Called as each dialog opens, before the script answers it: a test's way to make it throw.
  std::function<void()> onDialog;
  // Called as each message is shown, after it is recorded.
  std::function<void()> onMessage;
  // What Files() gives when set, instead of the real file system; the test keeps it alive.
  FileSystem* fileSystem = nullptr;

 private:
  class RecordedProgress;

  std::deque<std::optional<DialogTexts>> dialogs_;
  std::deque<bool> answers_;
  std::unique_ptr<FileSystem> files_;
  std::unique_ptr<RecordedProgress> progress_;
};

}  // namespace kwc2hx::test
