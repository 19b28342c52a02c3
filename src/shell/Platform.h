#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "files/FileSystem.h"
#include "texts/UserLanguage.h"
#include "writer/ProgressDisplay.h"

namespace kwc2hx {

// The three texts of the "Output Information" dialog as the user left them on OK.
struct DialogTexts {
  std::string projectName;
  std::string aircraftName;
  std::string outputDirectory;
  bool furtherProjects = false;  // the check box of a design of more than 30 parts, when ticked
};

// What a message is to the user, as the icon of its box shows it.
enum class MessageKind {
  kWarning,      // something the user should know, nothing lost: the project written with warnings, a file
                 // that is no design, a project kept as it was for want of one
  kError,        // the run stopped, or the dialog refused what was typed
  kInformation,  // done as the user asked, nothing lost: a conversion the user stopped
};

// The dialog's fields, for the one the user is to mend.
enum class DialogField { kProjectName, kAircraftName, kOutputDirectory };

// Why OK did not end the dialog: the field at fault and what to tell the user about it, an error box;
// an empty `message` tells nothing more (the user said No to creating the directory).
struct DialogProblem {
  DialogField field;
  std::string message;
};

// What a run that put its project in place tells the user, each sentence in the user's language: where
// the project went and what it holds, and where the parts beyond the 30th went, a line each; the folder
// they are in, which the user may open; the warnings, when there are any, as one message.
struct DoneReport {
  std::vector<std::string> lines;
  std::string folder;
  std::string warnings;
};

// The run's rules for the typed texts, asked on each OK while the dialog is open. It may ask a question
// of its own (through AskYesNo) and make the output directory; nothing means the texts are taken.
using DialogCheck = std::function<std::optional<DialogProblem>(const DialogTexts&)>;

// Everything the run needs from the system it runs on: the user's side (dialog, messages, progress)
// and the file system's. One implementation per platform, and a scripted one for tests.
class Platform {
 public:
  virtual ~Platform() = default;

  // Shows "Output Information" with empty fields and `designLine` (what the design holds) until the user
  // cancels or confirms texts that `check` takes; nothing on cancel. A problem `check` finds is shown
  // with the dialog still open (its message an error, then the field at fault ready to be typed over),
  // and the user goes on from there with everything typed kept. An exception of `check` ends the dialog
  // and is thrown on once it is gone. A `furtherProjects` text offers a check box of that text, unticked;
  // an empty one none.
  virtual std::optional<DialogTexts> AskOutputSettings(const std::string& designLine,
                                                       const std::string& furtherProjects,
                                                       const DialogCheck& check) = 0;
  // A message the user confirms with OK; over the dialog while it is open.
  virtual void ShowMessage(const std::string& text, MessageKind kind) = 0;
  // The end of a run that wrote its project: `report` shown without a click being needed (the
  // "Processing..." window's last state, a few seconds; the warnings, if any, in a box over it), with a
  // way to open the folder. Returns once the user has seen it, within seconds.
  virtual void ShowDone(const DoneReport& report) = 0;
  // A question with Yes and No; true for Yes. Over the dialog while it is open.
  virtual bool AskYesNo(const std::string& question) = 0;

  // True when `path` names a directory that can be entered; changes nothing the caller could see.
  virtual bool DirectoryExists(const std::string& path) = 0;
  // `path` made absolute against the host's current directory; an absolute path as it is.
  virtual std::string AbsolutePath(const std::string& path) = 0;
  // False only when nothing is at `path`; true when something is, readable or not, or when the system
  // cannot say.
  virtual bool FileExists(const std::string& path) = 0;
  // Creates `path` with every missing directory above it; nothing on success, otherwise the system's
  // reason ("Access is denied."), with the directories it had made removed again.
  virtual std::optional<std::string> MakeDirectories(const std::string& path) = 0;
  // The host's application folder ending in the separator, or empty when the host names none.
  virtual std::string GetApplicationPath() = 0;
  // What ends a directory in a path: '\' on Windows, '/' elsewhere.
  virtual char PathSeparator() const = 0;

  // The language of everything the run shows, worked out once per platform.
  virtual UserLanguage Language() const = 0;

  virtual FileSystem& Files() = 0;
  virtual ProgressDisplay& Progress() = 0;
};

// The platform the module was built for.
std::unique_ptr<Platform> MakePlatform();

}  // namespace kwc2hx
