#include "writer/StagingFolder.h"

#include <atomic>
#include <chrono>
#include <optional>

#include "writer/WriteError.h"

namespace kwc2hx {

namespace {

constexpr char kFolderPrefix[] = ".kwc2hx-staging-";
constexpr int kFolderAttempts = 100;

// A folder name no run of this process has used, and most likely no other run: a folder left by
// another run that is still busy is never entered, since the folder is made exclusively.
std::string FolderName(int attempt) {
  static std::atomic<unsigned> runs{0};
  const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
  return kFolderPrefix + std::to_string(static_cast<unsigned long long>(ticks) % 1'000'000'000'000ULL) + "-" +
         std::to_string(runs++) + "-" + std::to_string(attempt);
}

}  // namespace

StagingFolder::StagingFolder(std::string directory, FileSystem& files)
    : directory_(std::move(directory)),
      files_(files),
      separator_(directory_.empty() ? '/' : directory_.back()) {
  for (int attempt = 0; folder_.empty(); ++attempt) {
    const std::string path = directory_ + FolderName(attempt);
    if (files_.MakeHiddenDirectory(path)) {
      folder_ = path;
    } else if (attempt + 1 == kFolderAttempts) {
      throw WriteError(path, "a folder of that name is there already");
    }
  }
}

StagingFolder::~StagingFolder() {
  if (!committed_) {
    std::string problem;
    Abandon(problem);
  } else if (!finished_) {
    std::vector<std::string> warnings;
    Finish(warnings);
  }
}

std::unique_ptr<OutputFile> StagingFolder::Create(const std::string& name) {
  Staged file{files_.FileName(name), name};
  std::unique_ptr<OutputFile> created = files_.CreateNew(StagedPath(file));
  if (!created) throw NameTaken(name);
  staged_.push_back(std::move(file));
  return created;
}

void StagingFolder::Discard(std::size_t mark) {
  while (staged_.size() > mark) {
    files_.Remove(StagedPath(staged_.back()));
    staged_.pop_back();
  }
}

void StagingFolder::Commit(const std::function<bool(const std::string&)>& listed) {
  bool replaces = false;
  for (Staged& file : staged_) {
    // A name the directory did not hold needs no look: should something stand there now after all, the
    // move that never replaces fails and nothing is changed.
    if (!listed(file.text)) continue;
    switch (files_.Kind(TargetPath(file))) {
      case EntryKind::kNothing:
        break;
      case EntryKind::kFile:
        file.replaces = true;
        replaces = true;
        break;
      case EntryKind::kReadOnlyFile:
        throw WriteError(TargetPath(file), "the file is read-only");
      case EntryKind::kOther:
        throw WriteError(TargetPath(file),
                         "a directory or something else that is not a file is in its place");
    }
  }
  if (replaces) {
    const std::string aside = folder_ + separator_ + "replaced";
    if (!files_.MakeHiddenDirectory(aside)) throw WriteError(aside, "a folder of that name is there already");
    aside_ = aside;
  }
  for (Staged& file : staged_) {
    if (file.replaces) {
      try {
        files_.Move(TargetPath(file), AsidePath(file));
        file.movedAside = true;
      } catch (const WriteError& moveError) {
        // Held open by another program that lets others read and write: written over in place, or, when
        // even that is refused, the move's reason is the one the user hears.
        WriteOver(file, moveError);
        continue;
      }
    }
    files_.Move(StagedPath(file), TargetPath(file));
    file.inPlace = true;
  }
  committed_ = true;
}

void StagingFolder::WriteWhole(const std::string& path, const std::string& bytes, bool createNew) {
  std::unique_ptr<OutputFile> out = createNew ? files_.CreateNew(path) : files_.Create(path);
  if (!out) throw WriteError(path, "a file of that name is there already");
  out->Write(bytes);
  out->Close();
}

void StagingFolder::WriteOver(Staged& file, const WriteError& moveError) {
  // A file that cannot even be read is locked against everyone: the move's reason is the one to hear.
  const std::optional<std::string> old = files_.Read(TargetPath(file));
  if (!old) throw moveError;
  const std::optional<std::string> staged = files_.Read(StagedPath(file));
  if (!staged) throw WriteError(TargetPath(file), "the new file could not be read back");
  file.copiedAside = true;  // from here on the aside path may hold a copy, whole or not
  WriteWhole(AsidePath(file), *old, true);
  file.writtenOver = true;  // from here on the old bytes may be gone from the target
  WriteWhole(TargetPath(file), *staged, false);
}

void StagingFolder::Finish(std::vector<std::string>& warnings) noexcept {
  finished_ = true;
  const auto remove = [&](const std::string& path, bool directory) {
    try {
      if (directory) {
        files_.RemoveEmptyDirectory(path);
      } else {
        files_.Remove(path);
      }
    } catch (const WriteError& e) {
      warnings.push_back("the folder of the old files " + folder_ + " could not be removed: " + e.Reason() +
                         " (" + e.Path() + ")");
    } catch (...) {
    }
  };
  for (const Staged& file : staged_) {
    if (file.movedAside || file.copiedAside) remove(AsidePath(file), false);
    if (file.writtenOver) remove(StagedPath(file), false);
  }
  if (!aside_.empty()) remove(aside_, true);
  remove(folder_, true);
}

bool StagingFolder::Abandon(std::string& problem) noexcept {
  if (committed_ || folder_.empty()) return true;
  committed_ = true;  // nothing more to do, whatever happens now
  bool whole = true;
  const auto attempt = [&](auto step) {
    try {
      step();
      return true;
    } catch (const WriteError& e) {
      if (whole) problem = e.what();
    } catch (...) {
      if (whole) problem = "an unexpected error";
    }
    whole = false;
    return false;
  };
  for (auto file = staged_.rbegin(); file != staged_.rend(); ++file) {
    if (file->writtenOver) {
      attempt([&] {
        const std::optional<std::string> old = files_.Read(AsidePath(*file));
        if (!old) throw WriteError(AsidePath(*file), "the copy of the old file cannot be read");
        WriteWhole(TargetPath(*file), *old, false);
      });
    }
    if (file->copiedAside) {
      attempt([&] {
        if (files_.Kind(AsidePath(*file)) != EntryKind::kNothing) files_.Remove(AsidePath(*file));
      });
    }
    if (file->inPlace && attempt([&] { files_.Move(TargetPath(*file), StagedPath(*file)); })) {
      file->inPlace = false;
    }
    // An old file goes back only where the new one has left.
    if (file->movedAside && !file->inPlace)
      attempt([&] { files_.Move(AsidePath(*file), TargetPath(*file)); });
  }
  for (auto file = staged_.rbegin(); file != staged_.rend(); ++file) {
    if (!file->inPlace) attempt([&] { files_.Remove(StagedPath(*file)); });
  }
  if (!aside_.empty()) attempt([&] { files_.RemoveEmptyDirectory(aside_); });
  attempt([&] { files_.RemoveEmptyDirectory(folder_); });
  return whole;
}

std::string StagingFolder::FinalPath(const std::string& path) const {
  const std::string inside = folder_ + separator_;
  if (folder_.empty() || !path.starts_with(inside)) return path;
  return directory_ + path.substr(inside.size());
}

}  // namespace kwc2hx
