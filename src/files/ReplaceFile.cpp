/*
 * Replaces a single file by way of a hidden one beside it, without a journal. ReplaceFile hands
 * the caller's `write` a HiddenSink, which sends the output to the hidden path and syncs it on
 * closing; then come owner and mode, a last look for a stop request, and the rename. A failure
 * before the rename ends in removeHidden, which relies on the sink to know whether the hidden file
 * is this run's own.
 */
#include "files/ReplaceFile.h"

#include <atomic>
#include <chrono>
#include <memory>

#include "files/Journal.h"
#include "files/StopRequest.h"
#include "files/WriteError.h"
#include "texts/TextIds.h"

namespace kwc2hx {

namespace {

// Hands out the one hidden file, whatever path the writer asks for, and has it on the disk when closed.
class HiddenSink : public FileSink {
 public:
  HiddenSink(FileSystem& files, std::string path) : files_(files), path_(std::move(path)) {}

  std::unique_ptr<OutputFile> Create(const std::string&) override {
    std::unique_ptr<OutputFile> file = files_.CreateNew(path_, true);
    if (!file) throw WriteError(path_, Message(IDS_FILE_OF_THAT_NAME));
    // Set only once the file has been made, so a file that already had this name is not deleted by
    // removeHidden.
    created_ = true;
    return std::make_unique<SyncedFile>(std::move(file));
  }
  bool Created() const { return created_; }

 private:
  class SyncedFile : public OutputFile {
   public:
    explicit SyncedFile(std::unique_ptr<OutputFile> file) : file_(std::move(file)) {}
    void Write(std::string_view bytes) override { file_->Write(bytes); }
    void Flush() override { file_->Flush(); }
    void Sync() override { file_->Sync(); }
    void Close() override {
      // The bytes reach the disk before the rename can, so a crash does not leave the new name on
      // a file without its contents.
      file_->Sync();
      file_->Close();
    }

   private:
    std::unique_ptr<OutputFile> file_;
  };

  FileSystem& files_;
  std::string path_;
  bool created_ = false;
};

// Stays in the folder of `path`, so the rename does not cross file systems: "out/Main.hx" gives
// "out/.kwc2hx-replacing-", a number from the clock, "-0-Main.hx" on the first call. The counter
// keeps calls in the same clock tick apart.
std::string HiddenPathBeside(const std::string& path) {
  static std::atomic<unsigned> count{0};
  const std::size_t slash = path.find_last_of("/\\");
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
  return folder + std::string(kOwnEntryPrefix) + "replacing-" +
         std::to_string(static_cast<unsigned long long>(ticks) % 1'000'000'000ULL) + "-" +
         std::to_string(count++) + "-" + path.substr(slash == std::string::npos ? 0 : slash + 1);
}

}  // namespace

void ReplaceFile(const std::string& path, FileSystem& files,
                 const std::function<void(FileSink& sink, const std::string& path)>& write) {
  const EntryKind old = files.Kind(path);
  if (old == EntryKind::kOther) throw WriteError(path, Message(IDS_DIRECTORY_IN_PLACE));
  if (old == EntryKind::kReadOnlyFile) throw WriteError(path, Message(IDS_FILE_READ_ONLY));
  const std::string hidden = HiddenPathBeside(path);
  HiddenSink sink(files, hidden);
  // However the writing ends short of the rename, the hidden file goes and the old one stays.
  const auto removeHidden = [&]() noexcept {
    // Nothing may escape here: the lambda is noexcept, and the error that led to it is the one to
    // report.
    try {
      if (sink.Created()) files.Remove(hidden);
    } catch (...) {
    }
  };
  try {
    write(sink, path);
    if (old == EntryKind::kFile) files.CopyOwnerAndMode(path, hidden);
    // After this the rename follows at once, so a stop request is obeyed only while the old file
    // is untouched.
    StopIfRequested();
    files.Replace(hidden, path);
  } catch (const WriteError& e) {
    removeHidden();
    // The error may name the hidden file, which means nothing to the user, so it is thrown again
    // with `path`.
    throw WriteError(path, e.Reason());
  } catch (...) {
    removeHidden();
    throw;
  }
  const std::size_t slash = path.find_last_of("/\\");
  try {
    // "out/Main.hx" syncs "out/", and a bare "Main.hx" syncs "./".
    files.SyncDirectory(slash == std::string::npos ? std::string(".") + '/' : path.substr(0, slash + 1));
  } catch (const WriteError&) {
    // The file is in place whole; only its name may wait for the disk a little longer.
  }
}

}  // namespace kwc2hx
