#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "files/FileSystem.h"
#include "files/Folder.h"
#include "files/Journal.h"
#include "texts/Message.h"

namespace kwc2hx {

// Takes the steps of a committed journal in the output directory `directory` (ending in a separator),
// whose staging folder is open as `staging` (nothing when it is gone): the staged files into their
// places, the files held open written over, the directory on the disk, then the old files removed.
// `resuming`: a run before this one may have taken some of the steps already, and others may have
// changed the directory since, so each step first looks whether it is still to do and whether its files
// are still the ones the journal was written for; a step that is not is left, its name in `left`. Not
// resuming, a step that cannot be taken throws WriteError; resuming, it is left too. An old file that
// cannot be removed becomes a warning. Returns how many files were put in place.
int CarryForward(const std::string& directory, const Journal& journal, FileSystem& files, Folder* staging,
                 bool resuming, std::vector<Message>& warnings, std::vector<std::string>* left = nullptr);

// How long a run waits for another one that holds the output directory.
inline constexpr std::chrono::seconds kLockPatience{60};

// Takes the lock of the output directory `directory` (ending in a separator) for this run, before it
// looks at anything there; while another run holds it, `notice` hears "waiting for another conversion
// into DIR ..." once, and `waiting` (when given) at every look after. Throws WriteError naming the
// directory when the other run still holds it after kLockPatience or naming the lock file when what is
// there cannot serve as one, and Interrupted when the user asks the run to stop meanwhile.
std::unique_ptr<DirectoryLock> LockOutputDirectory(const std::string& directory, FileSystem& files,
                                                   const std::function<void(const Message&)>& notice,
                                                   const std::function<void()>& waiting = {});

// What RecoverDirectory found and did.
struct Recovery {
  enum class Outcome {
    kNothingToDo,
    kUndone,          // a run stopped before its commit point: its staged files are gone
    kCarriedForward,  // a run stopped after it: its project is now in place whole
    kSetAside,        // a journal that was not to be carried out, or not wholly, was moved aside
  };
  Outcome outcome = Outcome::kNothingToDo;
  int filesPutInPlace = 0;
  std::vector<Message> warnings;
};

// Finishes or undoes what an interrupted run left in `directory` (ending in a separator). A journal is
// carried forward only when it is a plain file of this user's own, no larger than a journal of what the
// directory and its staging folders hold can be, whole, and naming only files the program writes; each
// step only on the files it was written for. A journal that is none of this, or could not be carried
// out wholly, is moved aside to a visible name, with a warning that says what was left. Without a
// journal, this user's staging folders go, with what they hold; any other is left and named in a
// warning. The caller holds the directory's lock. Throws WriteError only when a journal that is not to be
// carried out cannot be moved aside either, or the directory cannot be read.
Recovery RecoverDirectory(const std::string& directory, FileSystem& files);

}  // namespace kwc2hx
