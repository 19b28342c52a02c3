#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "shell/Platform.h"
#include "shell/TextProgressBar.h"

namespace kwc2hx {

// The plug-in's face on Linux: the dialog's labels become prompts on a terminal, the message boxes
// printed lines, the Yes/No box a question, the progress window a text bar. A refusal on OK is printed and
// only the field at fault asked again. The end of the input cancels the dialog and answers No.
class TerminalPlatform : public Platform {
 public:
  TerminalPlatform(std::FILE* input, std::FILE* output);
  ~TerminalPlatform() override;

  std::optional<DialogTexts> AskOutputSettings(const std::string& designLine,
                                               const std::string& furtherProjects,
                                               const DialogCheck& check) override;
  // The text alone, whatever its kind.
  void ShowMessage(const std::string& text, MessageKind kind) override;
  // Its lines and warnings printed; the folder is in its first line, as there is nothing to open it with.
  void ShowDone(const DoneReport& report) override;
  bool AskYesNo(const std::string& question) override;

  bool DirectoryExists(const std::string& path) override;
  bool FileExists(const std::string& path) override;
  // A relative path is put after the current directory; nothing else in it changes.
  std::string AbsolutePath(const std::string& path) override;
  std::optional<std::string> MakeDirectories(const std::string& path) override;
  // The folder that KWFORGE_APPLICATIONPATH names, with a '/' appended; empty when it is unset or empty.
  std::string GetApplicationPath() override;
  char PathSeparator() const override { return '/'; }

  // English: the terminal's users read it, as they read the command line.
  UserLanguage Language() const override { return UserLanguage::kEnglish; }

  FileSystem& Files() override;
  ProgressDisplay& Progress() override;

 private:
  // One line of input without its line break; nothing at the end of the input.
  std::optional<std::string> ReadLine(const std::string& prompt);

  std::FILE* input_;
  std::FILE* output_;
  std::unique_ptr<FileSystem> files_;
  TextProgressBar progress_;
};

}  // namespace kwc2hx
