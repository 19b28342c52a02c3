#include "files/ComparedFile.h"

#include <algorithm>
#include <cstring>

#include "files/WriteError.h"
#include "texts/TextId.h"

namespace kwc2hx {

namespace {

constexpr std::size_t kPieceSize = 64 * 1024;

}  // namespace

ComparedFile::ComparedFile(std::string path, std::unique_ptr<ExistingFile> existing,
                           std::function<std::unique_ptr<OutputFile>()> stage, std::function<void()> upToDate)
    : path_(std::move(path)),
      existing_(std::move(existing)),
      stage_(std::move(stage)),
      upToDate_(std::move(upToDate)),
      size_(existing_->Status().size),
      capacity_(static_cast<std::size_t>(std::min<std::uint64_t>(size_, kPieceSize))) {}

void ComparedFile::Write(std::string_view bytes) {
  if (!open_) throw WriteError(path_, Message("IDS_FILE_ALREADY_CLOSED"_text));
  if (staged_ || !Same(bytes)) Staged().Write(bytes);
}

void ComparedFile::Flush() {
  if (!open_) throw WriteError(path_, Message("IDS_FILE_ALREADY_CLOSED"_text));
  // While the bytes are the same there is nothing to hand over: the old file holds them.
  if (staged_) staged_->Flush();
}

void ComparedFile::Sync() {
  if (!open_) throw WriteError(path_, Message("IDS_FILE_ALREADY_CLOSED"_text));
  if (staged_) staged_->Sync();
}

void ComparedFile::Close() {
  if (!open_) throw WriteError(path_, Message("IDS_FILE_ALREADY_CLOSED"_text));
  // A shorter file is another file: what was the same goes into the staged one.
  if (!staged_ && compared_ != size_) Staged();
  open_ = false;
  piece_.reset();
  if (staged_) {
    staged_->Close();
    return;
  }
  existing_.reset();
  upToDate_();
}

bool ComparedFile::Same(std::string_view bytes) {
  // Size first: bytes the old file does not have cannot be the same.
  if (bytes.size() > size_ - compared_) return false;
  std::uint64_t at = compared_;
  std::size_t done = 0;
  while (done < bytes.size()) {
    if (at >= pieceStart_ + pieceUsed_) {
      if (!piece_) piece_ = std::make_unique_for_overwrite<char[]>(capacity_);
      pieceStart_ = at;
      pieceUsed_ = existing_->ReadAt(
          at, piece_.get(), static_cast<std::size_t>(std::min<std::uint64_t>(capacity_, size_ - at)));
      // Shorter than it said it was: cut meanwhile, so not the same.
      if (pieceUsed_ == 0) return false;
    }
    const std::size_t offset = static_cast<std::size_t>(at - pieceStart_);
    const std::size_t n = std::min(bytes.size() - done, pieceUsed_ - offset);
    if (std::memcmp(bytes.data() + done, piece_.get() + offset, n) != 0) return false;
    done += n;
    at += n;
  }
  compared_ = at;
  return true;
}

OutputFile& ComparedFile::Staged() {
  if (staged_) return *staged_;
  std::unique_ptr<OutputFile> staged = stage_();
  if (compared_ > 0 && pieceStart_ == 0 && compared_ <= pieceUsed_) {
    // Everything found the same is still at hand: the bytes the writer gave, read back in one piece.
    staged->Write(std::string_view(piece_.get(), static_cast<std::size_t>(compared_)));
  } else if (compared_ > 0) {
    // A bigger file: what was the same is read again from the old file, which must not have changed
    // since it was compared, or the staged file would not hold what the writer gave.
    char piece[16 * 1024];
    for (std::uint64_t at = 0; at < compared_;) {
      const std::size_t got = existing_->ReadAt(
          at, piece, static_cast<std::size_t>(std::min<std::uint64_t>(sizeof piece, compared_ - at)));
      if (got == 0) throw WriteError(path_, Message("IDS_CHANGED_WHILE_COMPARED"_text));
      staged->Write(std::string_view(piece, got));
      at += got;
    }
    if (!existing_->Unchanged()) throw WriteError(path_, Message("IDS_CHANGED_WHILE_COMPARED"_text));
  }
  existing_.reset();
  piece_.reset();
  staged_ = std::move(staged);
  return *staged_;
}

}  // namespace kwc2hx
