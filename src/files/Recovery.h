#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "files/FileSystem.h"
#include "files/Journal.h"
#include "texts/Message.h"

namespace kwc2hx {

// Takes the steps of a committed journal in the output directory `directory` (ending in a separator):
// the staged files into their places, the files held open written over, the directory on the disk,
// then the old files removed, the staging folder and the journal gone. `resuming`: a run before this
// one may have taken some of the steps already, so each step first looks whether it is still to do.
// A step that cannot be taken throws WriteError and leaves the journal for the next run; an old file
// that cannot be removed becomes a warning. Returns how many files were put in place.
int CarryForward(const std::string& directory, const Journal& journal, FileSystem& files, bool resuming,
                 std::vector<Message>& warnings);

// How long a run waits for another one that holds the output directory.
inline constexpr std::chrono::seconds kLockPatience{60};

// Takes the lock of the output directory `directory` (ending in a separator) for this run, before it
// looks at anything there; while another run holds it, `notice` hears "waiting for another conversion
// into DIR ..." once, and `waiting` (when given) at every look after. Throws WriteError naming the
// directory when the other run still holds it after kLockPatience, and Interrupted when the user asks the
// run to stop meanwhile.
std::unique_ptr<DirectoryLock> LockOutputDirectory(const std::string& directory, FileSystem& files,
                                                   const std::function<void(const Message&)>& notice,
                                                   const std::function<void()>& waiting = {});

// What RecoverDirectory found and did.
struct Recovery {
  enum class Outcome {
    kNothingToDo,
    kUndone,          // a run stopped before its commit point: its staged files are gone
    kCarriedForward,  // a run stopped after it: its project is now in place whole
  };
  Outcome outcome = Outcome::kNothingToDo;
  int filesPutInPlace = 0;
  std::vector<Message> warnings;
};

// Finishes or undoes what an interrupted run left in `directory` (ending in a separator): a whole
// journal is carried forward; without one, the staging folders go, with what they hold. The caller holds
// the directory's lock. Throws WriteError when a step cannot be taken; the journal then stays.
Recovery RecoverDirectory(const std::string& directory, FileSystem& files);

}  // namespace kwc2hx
