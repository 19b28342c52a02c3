// Reads any byte string as the files of an output directory (FolderInput) and reads its projects as a
// run does before it writes the project "Plane" there. Besides the sanitizers' findings, the checks here
// abort when a file is read twice or something in the directory is changed, when a project file that
// cannot be read goes unnamed, when a replaced file is given twice, when the reading gives more than the
// files hold, and when a part or polygon file that is not the replaced project's alone is left free for a
// part to write over.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "CheckingFileSystem.h"
#include "FolderInput.h"
#include "files/OwnNames.h"
#include "files/WriteError.h"
#include "texts/CompiledTexts.h"
#include "writer/PartNames.h"
#include "writer/ProjectFolder.h"

namespace kwc2hx::fuzz {
namespace {

// Names as the bytes themselves, but for those the input marks as having no Windows-1252 text.
class FolderNames : public FileNames {
 public:
  std::string FileName(std::string_view windows1252) const override { return std::string(windows1252); }
  std::optional<std::string> NameText(std::string_view fileName) const override {
    if (fileName.find(FolderInput::kNoText) != std::string_view::npos) return std::nullopt;
    return std::string(fileName);
  }
};

// The directory in memory, read and never changed.
class FolderFiles : public FileSystem {
 public:
  explicit FolderFiles(const FolderInput& input) {
    for (const FolderInput::File& file : input.files) files_[file.name] = file;
  }

  std::unique_ptr<OutputFile> Create(const std::string& path) override { Changed(path); }
  std::unique_ptr<OutputFile> CreateNew(const std::string& path, bool, const EntryStatus*) override {
    Changed(path);
  }
  std::unique_ptr<OutputFile> OpenToWriteOver(const std::string& path) override { Changed(path); }
  std::vector<std::string> List(const std::string& directory) override {
    if (directory != FolderInput::kDirectory) Breach("another directory listed", directory);
    std::vector<std::string> names;
    for (const auto& [name, file] : files_) names.push_back(name);
    return names;
  }
  std::optional<std::string> Read(const std::string& path, std::uint64_t limit, bool) override {
    const std::string name = path.substr(std::string_view(FolderInput::kDirectory).size());
    const auto found = files_.find(name);
    if (!path.starts_with(FolderInput::kDirectory) || found == files_.end())
      Breach("a file read that the directory does not hold", path);
    if (!read_.insert(name).second) Breach("a file read twice", path);
    if (found->second.locked || found->second.bytes.size() > limit) return std::nullopt;
    return found->second.bytes;
  }
  // Only asked of a file that did not read, for its size.
  EntryStatus Status(const std::string& path) override {
    const auto found = files_.find(path.substr(std::string_view(FolderInput::kDirectory).size()));
    if (!path.starts_with(FolderInput::kDirectory) || found == files_.end())
      Breach("a file looked at that the directory does not hold", path);
    return {EntryKind::kFile, false, {}, found->second.bytes.size()};
  }
  void Replace(const std::string& from, const std::string&) override { Changed(from); }
  void Remove(const std::string& path) override { Changed(path); }
  bool MakeHiddenDirectory(const std::string& path) override { Changed(path); }
  void RemoveEmptyDirectory(const std::string& path) override { Changed(path); }
  void SyncFolder(const std::string& folder) override { Changed(folder); }
  void SyncDirectory(const std::string& directory) override { Changed(directory); }
  std::unique_ptr<DirectoryLock> Lock(const std::string& path, std::chrono::milliseconds,
                                      const std::function<void()>&, const std::function<void()>&) override {
    Changed(path);
  }
  const FileNames& Names() const override { return names_; }

  const std::map<std::string, FolderInput::File>& Files() const { return files_; }

 private:
  [[noreturn]] static void Changed(const std::string& path) {
    Breach("the folder's reading did more than list and read", path);
  }

  std::map<std::string, FolderInput::File> files_;
  std::set<std::string> read_;
  FolderNames names_;
};

bool EndsFolded(const std::string& name, std::string_view extension) {
  return name.size() > extension.size() &&
         FoldWindowsCase(std::string_view(name).substr(name.size() - extension.size())) == extension;
}

bool IsRunsOwn(const std::string& name) {
  return IsOwnName(name);
}

// The number J of a polygon file's name S_J.hxp as a part writes it (decimal, no leading zero), or
// nothing when no part writes that name.
std::optional<std::uint64_t> PolygonNumber(std::string_view stem) {
  const std::size_t underscore = stem.rfind('_');
  if (underscore == std::string_view::npos) return std::nullopt;
  const std::string_view digits = stem.substr(underscore + 1);
  if (digits.empty() || digits.size() > 9 || (digits.size() > 1 && digits[0] == '0')) return std::nullopt;
  std::uint64_t number = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return number;
}

void Check(const FolderFiles& files, const ProjectFolder& folder) {
  std::size_t lines = 0;
  for (const auto& [name, file] : files.Files()) {
    for (const char c : file.bytes) lines += c == '\n';
    lines += 1;
  }
  if (folder.ReplacedFiles().size() > lines) Breach("more replaced files than lines in the directory");
  if (folder.Unread().size() > files.Files().size()) Breach("more unread projects than files");

  std::set<std::string> replaced;
  for (const std::string& name : folder.ReplacedFiles()) replaced.insert(FoldWindowsCase(name));
  if (replaced.size() != folder.ReplacedFiles().size()) Breach("a file the replaced project names twice");
  const UniqueStems stems = folder.StemsInUse();
  for (const auto& [name, file] : files.Files()) {
    if (IsRunsOwn(name)) continue;
    if (file.locked && EndsFolded(name, ".hxa")) {
      bool named = false;
      for (const Message& unread : folder.Unread())
        named = named || EnglishText(unread).starts_with(name + " (");
      if (!named) Breach("a project file that cannot be read is not named as unread", name);
    }
    // Names without Windows-1252 text are no name a part writes.
    if (!files.Names().NameText(name)) continue;
    if (replaced.contains(FoldWindowsCase(name)) && !folder.UsedByOthers(name)) continue;
    const std::string_view stem(name.data(), name.size() - 4);
    if (EndsFolded(name, ".hxc") && !stems.Taken(std::string(stem), 0)) {
      Breach("a part file nobody is known to own is free to write over", name);
    }
    if (!EndsFolded(name, ".hxp")) continue;
    if (const std::optional<std::uint64_t> number = PolygonNumber(stem)) {
      const std::string partStem(stem.substr(0, stem.rfind('_')));
      if (!stems.Taken(partStem, static_cast<std::size_t>(*number + 1))) {
        Breach("a polygon file nobody is known to own is free to write over", name);
      }
    }
  }
}

}  // namespace
}  // namespace kwc2hx::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kwc2hx;
  const auto input = fuzz::FolderInput::Split(std::string_view(reinterpret_cast<const char*>(data), size));
  fuzz::FolderFiles files(input);
  try {
    const ProjectFolder folder =
        ProjectFolder::Read(fuzz::FolderInput::kDirectory, fuzz::FolderInput::kProject, files);
    fuzz::Check(files, folder);
  } catch (const WriteError& error) {
    // Listing in memory never fails, and nothing another project's file holds may fail the reading.
    fuzz::Breach("the folder's reading failed", error.what());
  }
  return 0;
}
