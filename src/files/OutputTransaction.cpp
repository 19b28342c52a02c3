/*
 * Takes one directory through lock, recovery, staging and commit, and words failures by how far
 * that got. The constructor locks and recovers, so later calls work on a recovered directory;
 * Stage has to come before Commit, which relies on staging_ being there. StagingFolder does the
 * file work, and its Committed decides whether Failed and Abandon may still undo. WriteOneFile
 * runs the whole sequence for a single path.
 */
#include "files/OutputTransaction.h"

#include "files/PathParts.h"
#include "files/StopRequest.h"
#include "texts/TextId.h"

namespace kwc2hx {

OutputTransaction::OutputTransaction(std::string directory, FileSystem& files,
                                     const std::function<void(const Message&)>& notice,
                                     const std::function<void()>& waiting)
    : directory_(std::move(directory)), files_(files) {
  try {
    // The lock comes first, as another run may still be changing what the recovery reads. When the
    // recovery throws, lock_ is let go with the other members, though the destructor's body does
    // not run.
    lock_ = LockOutputDirectory(directory_, files_, notice, waiting);
    recovery_ = RecoverDirectory(directory_, files_);
  } catch (const WriteError& e) {
    throw Unchanged(e);
  }
}

OutputTransaction::~OutputTransaction() {
  // Runs before the members go, staging_ ahead of lock_, so the directory is still locked while
  // the staging folder is abandoned.
  Abandon();
}

std::vector<Message> OutputTransaction::RecoveryNotes() const {
  std::vector<Message> notes;
  if (recovery_.outcome == Recovery::Outcome::kCarriedForward) {
    notes.push_back(Message::Counted(recovery_.filesPutInPlace, "IDS_RECOVERY_FINISHED_ONE"_text,
                                     "IDS_RECOVERY_FINISHED"_text,
                                     {directory_, std::to_string(recovery_.filesPutInPlace)}));
  } else if (recovery_.outcome == Recovery::Outcome::kUndone) {
    notes.push_back(Message("IDS_RECOVERY_UNDONE"_text, {directory_}));
  }
  notes.insert(notes.end(), recovery_.warnings.begin(), recovery_.warnings.end());
  return notes;
}

StagingFolder& OutputTransaction::Stage(StagingFolder::Existing existing) {
  // When making the folder throws, staging_ stays empty and state_ stays kRecovered, so Failed has
  // nothing to abandon.
  staging_.emplace(directory_, files_, std::move(existing));
  state_ = State::kStaging;
  return *staging_;
}

void OutputTransaction::Commit(const std::vector<std::string>& removed, std::vector<Message>& warnings) {
  // A throw leaves state_ at kStaging on either side of the commit point; Failed asks staging_
  // which side it was.
  staging_->Commit(removed, warnings);
  state_ = State::kDone;
}

WriteError OutputTransaction::Unchanged(const WriteError& e) const {
  // What the recovery put in place stays: the message says so rather than that nothing changed.
  const TextId text = recovery_.filesPutInPlace > 0 ? "IDS_RECOVERED_ONLY"_text : "IDS_NOTHING_CHANGED"_text;
  return WriteError(e.Path(), Message(text, {e.Reason(), directory_}));
}

WriteError OutputTransaction::Failed(const WriteError& e) {
  const std::string path = staging_ ? staging_->FinalPath(e.Path()) : e.Path();
  if (staging_ && staging_->Committed()) {
    state_ = State::kDone;
    return WriteError(path, Message("IDS_NEXT_FINISHES"_text, {e.Reason(), directory_}));
  }
  state_ = State::kAbandoned;
  // staging_ is kept, so the destructor calls StagingFolder::Abandon again; that call has to bear
  // being repeated.
  const std::optional<Message> problem = staging_ ? staging_->Abandon() : std::nullopt;
  if (!problem) return Unchanged(WriteError(path, e.Reason()));
  return WriteError(path, Message("IDS_NEXT_REMOVES"_text, {e.Reason(), directory_, *problem}));
}

void OutputTransaction::Abandon() noexcept {
  if (!staging_ || staging_->Committed()) return;
  // The problem it may return is dropped here, and since this method is noexcept, an exception
  // from it would end the program.
  staging_->Abandon();
  state_ = State::kAbandoned;
}

void WriteOneFile(const std::string& path, FileSystem& files,
                  const std::function<void(FileSink& sink, const std::string& path)>& write,
                  std::vector<Message>& warnings) {
  const PathParts parts = SplitPath(path);
  const std::string& directory = parts.directory;
  const std::string& name = parts.name;
  try {
    OutputTransaction transaction(directory, files, [](const Message&) {});
    const std::vector<Message> notes = transaction.RecoveryNotes();
    // Passed on before anything is written, so that the notes reach the caller even when the
    // writing fails.
    warnings.insert(warnings.end(), notes.begin(), notes.end());
    // A name the directory already holds is given back as the entry to replace; directory + staged
    // needs the separator at directory's end.
    StagingFolder& staging = transaction.Stage([&](const std::string& staged) -> std::optional<std::string> {
      return files.Kind(directory + staged) == EntryKind::kNothing ? std::nullopt : std::optional(staged);
    });
    // The file is staged under its own name, as the user typed it; a file its writer puts beside it (a
    // model's materials) under the name it gives, in the same commit.
    class OneName : public FileSink {
     public:
      OneName(StagingFolder& staging, const std::string& name) : staging_(staging), name_(name) {}
      std::unique_ptr<OutputFile> Create(const std::string& path) override {
        // Only the name counts, so a path that names another folder still goes through the staging
        // folder.
        const std::string beside = SplitPath(path).name;
        return beside == name_ ? staging_.CreateEntry(name_, name_) : staging_.CreateEntry(beside, beside);
      }

     private:
      StagingFolder& staging_;
      const std::string& name_;
    } sink(staging, name);
    write(sink, path);
    transaction.Commit({}, warnings);
  } catch (const WriteError& e) {
    // A file's own message is enough: nothing but it was to change, and the transaction, gone, has
    // abandoned what it staged.
    throw WriteError(path, e.Reason());
  }
}

}  // namespace kwc2hx
