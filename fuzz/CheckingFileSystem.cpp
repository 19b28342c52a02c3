/*
 * Keeps a writer's files in memory and aborts the process at the first call that breaks a rule.
 * CreateNew enters a file in files_ and paths_ under one folded key and hands out a
 * CheckingOutputFile, which checks the bytes as they pass. Folders must be made before files are
 * put in them, and Replace then moves an entry to its final path. The two maps have to change
 * together, since List and Created read paths_ while Read, Status and Kept read files_.
 */
#include "CheckingFileSystem.h"

#include <cstdio>
#include <cstdlib>

#include "files/OwnNames.h"

namespace kwc2hx::fuzz {

namespace {

constexpr int kMaxOpenFiles = 3;

// Only ASCII letters are folded, so two names that differ in an accented capital count as
// different.
std::string Folded(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

bool EndsWith(const std::string& text, const char* suffix) {
  const std::string tail(suffix);
  // The size test comes first because the subtraction would wrap round for a text shorter than the
  // suffix.
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// What a file name may not hold on either system: a separator, a drive or stream colon, a NUL.
bool SteersPath(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return true;
  for (const char c : name) {
    if (c == '/' || c == '\\' || c == ':' || c == '\0') return true;
  }
  return false;
}

}  // namespace

// Callers rely on this not returning: Replace goes on to use its iterator with no further test.
void Breach(const std::string& message, const std::string& detail) {
  std::fprintf(stderr, "writer breach: %s", message.c_str());
  if (!detail.empty()) {
    std::fprintf(stderr, ": ");
    // Names hold any byte; show them so that the log stays text.
    for (std::size_t i = 0; i < detail.size() && i < 300; ++i) {
      const auto byte = static_cast<unsigned char>(detail[i]);
      if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
        std::fputc(byte, stderr);
      } else {
        std::fprintf(stderr, "\\x%02X", byte);
      }
    }
  }
  std::fprintf(stderr, "\n");
  std::abort();
}

class CheckingOutputFile : public OutputFile {
 public:
  // The file is an entry of files_. Adding other entries leaves the reference valid, but Replace
  // and Remove erase the entry, so no write or close may follow them.
  CheckingOutputFile(CheckingFileSystem& sink, CheckingFileSystem::File& file, std::string path)
      : sink_(sink), file_(file), path_(std::move(path)) {}
  ~CheckingOutputFile() override {
    // A file dropped without Close still gives back its place, but skips the checks on its lines.
    if (open_) --sink_.openFiles_;
  }

  void Write(std::string_view bytes) override {
    Require("written");
    if (!file_.inLines) {
      file_.bytes.append(bytes);
      return;
    }
    for (const char c : bytes) {
      // The flag lives in the entry, so a pair may be split over two calls: "a\r" then "\n" counts
      // one line, while "\r\r" aborts at its second byte.
      if (file_.pendingCr && c != '\n') Breach("a CR without its LF", path_);
      if (c == '\n') {
        if (!file_.pendingCr) Breach("an LF without a CR before it", path_);
        ++file_.lines;
      }
      file_.pendingCr = c == '\r';
    }
    if (file_.keep) file_.bytes.append(bytes);
  }
  void Flush() override { Require("flushed"); }
  void Sync() override { Require("synced"); }
  void Close() override {
    Require("closed");
    if (!file_.inLines) {
      open_ = false;
      --sink_.openFiles_;
      return;
    }
    if (file_.pendingCr) Breach("the file ends inside a CR LF", path_);
    if (file_.lines == 0) Breach("a file without a line", path_);
    open_ = false;
    --sink_.openFiles_;
  }

 private:
  void Require(const char* what) const {
    if (!open_) Breach(std::string("a closed file was ") + what, path_);
  }

  CheckingFileSystem& sink_;
  CheckingFileSystem::File& file_;
  std::string path_;
  bool open_ = true;
};

std::unique_ptr<OutputFile> CheckingFileSystem::Create(const std::string& path) {
  Breach("a file created without staging", path);
}

std::unique_ptr<OutputFile> CheckingFileSystem::CreateNew(const std::string& path, bool, const EntryStatus*) {
  // The directory is joined without a separator, so it must end in one. The journal is matched
  // first because the checks below would refuse its place and name.
  if (path == directory_ + std::string(kJournalName)) {
    const auto [slot, fresh] = files_.try_emplace(Folded(path));
    if (!fresh) Breach("a journal made over another", path);
    paths_[Folded(path)] = path;
    slot->second.keep = true;
    slot->second.inLines = false;
    if (++openFiles_ > kMaxOpenFiles) Breach("more than three files open at once", path);
    return std::make_unique<CheckingOutputFile>(*this, slot->second, path);
  }
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos || !folders_.contains(path.substr(0, slash))) {
    Breach("a file created outside a staging folder", path);
  }
  const std::string name = path.substr(slash + 1);
  if (SteersPath(name)) Breach("a file name that leaves the staging folder", path);
  if (!EndsWith(name, ".hxa") && !EndsWith(name, ".hxc") && !EndsWith(name, ".hxp")) {
    Breach("a file that is not part of a project", path);
  }
  // Part.hxp and part.hxp share a key, so the second aborts. Once Replace has moved the first away
  // the key is free, and a clash shows at the move instead.
  const auto [slot, fresh] = files_.try_emplace(Folded(path));
  if (!fresh) Breach("a file created twice in one run", path);
  paths_[Folded(path)] = path;
  slot->second.keep = !EndsWith(name, ".hxp");
  if (++openFiles_ > kMaxOpenFiles) Breach("more than three files open at once", path);
  return std::make_unique<CheckingOutputFile>(*this, slot->second, path);
}

std::vector<std::string> CheckingFileSystem::List(const std::string& directory) {
  if (directory != directory_) Breach("a directory listed that is not the output directory", directory);
  std::vector<std::string> names;
  for (const auto& [folded, path] : paths_) {
    const std::string name = path.substr(directory_.size());
    // A staged file's remainder still holds a slash, so SteersPath drops it.
    if (path.starts_with(directory_) && !SteersPath(name)) names.push_back(name);
  }
  return names;
}

std::optional<std::string> CheckingFileSystem::Read(const std::string& path, std::uint64_t limit, bool) {
  const std::string* bytes = Kept(path);
  // Polygon files read as absent; a file of exactly the limit is still returned.
  if (bytes == nullptr || bytes->size() > limit) return std::nullopt;
  return *bytes;
}

EntryStatus CheckingFileSystem::Status(const std::string& path) {
  EntryStatus status;
  if (folders_.contains(path)) {
    status.kind = EntryKind::kOther;
    status.directory = true;
  } else if (const auto found = files_.find(Folded(path)); found != files_.end()) {
    status.kind = EntryKind::kFile;
    status.size = found->second.bytes.size();
  }
  return status;
}

std::unique_ptr<OutputFile> CheckingFileSystem::OpenToWriteOver(const std::string& path) {
  Breach("a file written over in a fresh directory", path);
}

void CheckingFileSystem::Replace(const std::string& from, const std::string& to) {
  const auto found = files_.find(Folded(from));
  if (found == files_.end()) Breach("a file moved that is not there", from);
  // The source is still in the map here, so a move that changes only the case of a path aborts
  // too.
  if (files_.contains(Folded(to))) Breach("a move that would replace a file", to);
  File moved = std::move(found->second);
  files_.erase(found);
  paths_.erase(Folded(from));
  files_[Folded(to)] = std::move(moved);
  paths_[Folded(to)] = to;
}

void CheckingFileSystem::Remove(const std::string& path) {
  if (files_.erase(Folded(path)) == 0) Breach("a file removed that is not there", path);
  paths_.erase(Folded(path));
}

bool CheckingFileSystem::MakeHiddenDirectory(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string parent = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  // The parent keeps its slash to match the output directory, while folders_ holds none. Under
  // "out/", "out/s" passes at once and "out/s/t" only when "out/s" exists.
  if (parent != directory_ && !folders_.contains(path.substr(0, slash))) {
    Breach("a folder made outside the output directory", path);
  }
  return folders_.insert(path).second;
}

void CheckingFileSystem::RemoveEmptyDirectory(const std::string& path) {
  for (const auto& [folded, file] : paths_) {
    // The added slash keeps a file in "out/s2" from blocking the removal of "out/s".
    if (file.starts_with(path + "/")) Breach("a folder removed that holds a file", file);
  }
  for (const std::string& folder : folders_) {
    if (folder.starts_with(path + "/")) Breach("a folder removed that holds a folder", folder);
  }
  if (folders_.erase(path) == 0) Breach("a folder removed that is not there", path);
}

std::vector<std::string> CheckingFileSystem::Created() const {
  std::vector<std::string> created;
  // The order is that of the folded paths, not of creation.
  for (const auto& [folded, path] : paths_) created.push_back(path);
  return created;
}

const std::string* CheckingFileSystem::Kept(const std::string& path) const {
  const auto found = files_.find(Folded(path));
  // The pointer leads into the entry and is good only until that entry is moved or removed.
  return found == files_.end() || !found->second.keep ? nullptr : &found->second.bytes;
}

}  // namespace kwc2hx::fuzz
