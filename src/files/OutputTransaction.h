#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "files/DirectoryLock.h"
#include "files/FileSystem.h"
#include "files/Recovery.h"
#include "files/StagingFolder.h"
#include "files/WriteError.h"
#include "texts/Message.h"

namespace kwc2hx {

// The one way the program changes an output directory: the project with the picture and the model
// beside it, a picture or a model alone, and the recovery of an interrupted run all go through one of
// these, whichever front end asked. Its states, in order:
//
//   locked -> recovered -> staging -> committed -> done
//                  \-----------\--------> abandoned (before the commit point: nothing changed)
//
// What it keeps true:
//  1. One run at a time per directory. The lock is taken before anything there is looked at and let go
//     last; only a plain file serves as the lock, and what else is at its name ends the run at once.
//  2. What an earlier run left is evidence, not an order. A journal is carried out only when it is a
//     plain file of this user's own, no larger than a journal of what the directory holds can be,
//     whole, and naming only files of the kinds the program writes, never its own names; each of its
//     steps only on the very files it was written for.
//  3. Nothing outside the directory is changed; inside it, nothing but the files the run staged and the
//     old files it saw and planned to replace or remove.
//  4. The staging folder is this user's own and open to nobody else; everything inside it is done
//     through its handle. A staged file is born with the permissions it will keep.
//  5. Before the commit point every staged file is on the disk, every target is known to be replaceable
//     by this user, and nothing outside the staging folder has changed. After it, only forward steps,
//     each safe to take again.
//  6. Nothing left in the directory blocks a later run for good: a journal not to be carried out is
//     moved aside to a visible name, a staging folder not ours is named in a warning, and what cannot be
//     moved aside is named in a message that says how to clear it.
//  7. Every message tells what was done: "nothing changed" only when nothing did.
//  8. A file the directory holds as a plain file of this user's own, with the very bytes the run would
//     write, is left as it is (its inode, time, owner and mode): the bytes are read through the handle
//     that says what the file is, and it is named in no journal, so that no recovery touches it. A run
//     in which nothing differs makes no staging folder and writes no journal.
class OutputTransaction {
 public:
  enum class State { kRecovered, kStaging, kDone, kAbandoned };

  // Locks `directory` (ending in a separator) and recovers what an interrupted run left there. While
  // another run holds it, `notice` hears so once and `waiting` at every look after. Throws WriteError
  // (saying that nothing was changed) or Interrupted.
  OutputTransaction(std::string directory, FileSystem& files,
                    const std::function<void(const Message&)>& notice,
                    const std::function<void()>& waiting = {});
  ~OutputTransaction();
  OutputTransaction(const OutputTransaction&) = delete;
  OutputTransaction& operator=(const OutputTransaction&) = delete;

  const std::string& Directory() const { return directory_; }
  State GetState() const { return state_; }
  const Recovery& Recovered() const { return recovery_; }
  // What the user hears of the recovery: what was finished or undone, and what was left.
  std::vector<Message> RecoveryNotes() const;

  // Begins staging: the folder is made. `existing` tells, for a staged name, the entry the directory
  // holds under it that the run may replace (StagingFolder::Existing).
  StagingFolder& Stage(StagingFolder::Existing existing);
  // The commit point, then the staged files put in place and `removed` (platform names) removed.
  void Commit(const std::vector<std::string>& removed, std::vector<Message>& warnings);

  // The error to throw for `e`, a failure while staging or committing, saying truly what became of the
  // directory: nothing changed, or what the next run does. Abandons what was staged when it may.
  WriteError Failed(const WriteError& e);
  // Abandons what was staged, for a failure that is no WriteError.
  void Abandon() noexcept;
  // The error to throw for a failure before staging began.
  WriteError Unchanged(const WriteError& e) const;

 private:
  std::string directory_;
  FileSystem& files_;
  std::unique_ptr<DirectoryLock> lock_;
  Recovery recovery_;
  std::optional<StagingFolder> staging_;
  State state_ = State::kRecovered;
};

// Writes the one file `path` through a transaction of its own in its folder: whole or not at all,
// keeping the old file's permissions and owner; a link at `path` is replaced, never followed. `write`
// writes it, given the sink and the path to pass to it. What the recovery of its folder did goes into
// `warnings`. Throws WriteError naming `path` when anything fails, and Interrupted when the user asked
// the run to stop, the old file unchanged either way.
void WriteOneFile(const std::string& path, FileSystem& files,
                  const std::function<void(FileSink& sink, const std::string& path)>& write,
                  std::vector<Message>& warnings);

}  // namespace kwc2hx
