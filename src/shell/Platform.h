#pragma once

#include <memory>
#include <optional>
#include <string>

#include "files/FileSystem.h"
#include "writer/ProgressDisplay.h"

namespace kwc2hx {

// The three texts of the "Output Information" dialog as the user left them on OK.
struct DialogTexts {
  std::string projectName;
  std::string aircraftName;
  std::string outputDirectory;
};

// What a message is to the user, as the icon of its box shows it.
enum class MessageKind {
  kPlain,    // a notice of the dialog's own, shown as it always was
  kWarning,  // something the user should know, nothing lost: the project written with warnings, a file
             // that is no design, a project kept as it was for want of one
  kError,    // the run stopped
};

// Everything the run needs from the system it runs on: the user's side (dialog, messages, progress)
// and the file system's. One implementation per platform, and a scripted one for tests.
class Platform {
 public:
  virtual ~Platform() = default;

  // Shows "Output Information" with empty fields until the user confirms or cancels; nothing on cancel.
  virtual std::optional<DialogTexts> AskOutputSettings() = 0;
  // A message the user confirms with OK.
  virtual void ShowMessage(const std::string& text, MessageKind kind) = 0;
  // A question with Yes and No; true for Yes.
  virtual bool AskYesNo(const std::string& question) = 0;

  // True when `path` names a directory that can be entered; changes nothing the caller could see.
  virtual bool DirectoryExists(const std::string& path) = 0;
  // `path` made absolute against the host's current directory; an absolute path as it is.
  virtual std::string AbsolutePath(const std::string& path) = 0;
  // False only when nothing is at `path`; true when something is, readable or not, or when the system
  // cannot say.
  virtual bool FileExists(const std::string& path) = 0;
  // Creates the last directory of `path` only (its parent must exist); true on success.
  virtual bool MakeDirectory(const std::string& path) = 0;
  // The host's application folder ending in the separator, or empty when the host names none.
  virtual std::string GetApplicationPath() = 0;
  // What ends a directory in a path: '\' on Windows, '/' elsewhere.
  virtual char PathSeparator() const = 0;

  virtual FileSystem& Files() = 0;
  virtual ProgressDisplay& Progress() = 0;
};

// The platform the module was built for.
std::unique_ptr<Platform> MakePlatform();

}  // namespace kwc2hx
