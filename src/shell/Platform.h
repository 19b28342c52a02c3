#pragma once

#include <memory>
#include <optional>
#include <string>

#include "writer/FileSink.h"
#include "writer/ProgressDisplay.h"

namespace kwc2hx {

// The three texts of the "Output Information" dialog as the user left them on OK.
struct DialogTexts {
  std::string projectName;
  std::string aircraftName;
  std::string outputDirectory;
};

// Everything the run needs from the system it runs on: the user's side (dialog, messages, progress)
// and the file system's. One implementation per platform, and a scripted one for tests.
class Platform {
 public:
  virtual ~Platform() = default;

  // Shows "Output Information" with empty fields until the user confirms or cancels; nothing on cancel.
  virtual std::optional<DialogTexts> AskOutputSettings() = 0;
  // A message the user confirms with OK.
  virtual void ShowMessage(const std::string& text) = 0;
  // A question with Yes and No; true for Yes.
  virtual bool AskYesNo(const std::string& question) = 0;

  // True when `path` names a directory that can be entered; changes nothing the caller could see.
  virtual bool DirectoryExists(const std::string& path) = 0;
  // Creates the last directory of `path` only (its parent must exist); true on success.
  virtual bool MakeDirectory(const std::string& path) = 0;
  // The host's application folder ending in the separator, or empty when the host names none.
  virtual std::string GetApplicationPath() = 0;
  // What ends a directory in a path: '\' on Windows, '/' elsewhere.
  virtual char PathSeparator() const = 0;

  virtual FileSink& Files() = 0;
  virtual ProgressDisplay& Progress() = 0;
};

// The platform the module was built for.
std::unique_ptr<Platform> MakePlatform();

}  // namespace kwc2hx
