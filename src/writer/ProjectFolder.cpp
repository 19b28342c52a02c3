#include "writer/ProjectFolder.h"

#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "files/OwnNames.h"
#include "files/WriteError.h"
#include "texts/TextId.h"
#include "writer/ProjectLayout.h"
#include "writer/ProjectName.h"

namespace kwc2hx {

namespace {

// The run's own entries: staging folders, the journal, the lock file.
bool IsOwnEntry(std::string_view name) {
  return IsOwnName(name);
}

// Project files are told by the platform's name, which may have no Windows-1252 text: the extension is
// the same bytes on every system.
bool IsProjectFileName(std::string_view entry) {
  return ProjectLayout::HasProjectExtension(entry) && !IsOwnEntry(entry);
}

bool IsPartOrPolygonFileName(const std::string& folded) {
  return ProjectLayout::HasPartOrPolygonExtension(folded) && !IsOwnEntry(folded);
}

// What a part file references, read once however many projects name it.
struct PartFile {
  std::vector<std::string> polygonFiles;  // Windows-1252 names, in the file's order
  std::optional<Message> problem;         // why it does not read as a part file; none when it does
  std::string entry;                      // the platform's name; empty when the directory has no such file
  bool givenToOthers = false;             // its polygon files are in the others' set already
};

// True when the file at `path` holds more than `limit` bytes; false also when it cannot be looked at.
bool LargerThan(const std::string& path, std::uint64_t limit, FileSystem& files) {
  try {
    return files.Status(path).size > limit;
  } catch (const WriteError&) {
    return false;
  }
}

// Reads the part file `entry` in `directory`, which holds `entries` entries.
PartFile ReadPartFile(const std::string& directory, const std::string& entry, std::size_t entries,
                      FileSystem& files) {
  PartFile part;
  part.entry = entry;
  const std::uint64_t limit = ProjectLayout::MaxPartFileBytes(entries);
  const std::optional<std::string> bytes = files.Read(directory + entry, limit);
  if (!bytes) {
    part.problem = Message(LargerThan(directory + entry, limit, files) ? "IDS_PART_FILE_TOO_LARGE"_text
                                                                       : "IDS_CANNOT_BE_READ"_text);
    return part;
  }
  ProjectLayout::PartFilePolygons read = ProjectLayout::ReadPartFile(*bytes);
  part.polygonFiles = std::move(read.polygonFiles);
  part.problem = std::move(read.problem);
  return part;
}

}  // namespace

ProjectFolder ProjectFolder::Read(const std::string& directory, const std::string& projectName,
                                  FileSystem& files, std::size_t seriesWritten) {
  ProjectFolder folder;
  const std::vector<std::string> listed = files.List(directory);
  for (const std::string& entry : listed) {
    if (std::optional<std::string> text = files.Names().NameText(entry))
      folder.entries_[FoldWindowsCase(*text)] = entry;
  }
  std::unordered_set<std::string> ownEntries;
  for (std::size_t k = 0;; ++k) {
    const std::optional<std::string> entry =
        folder.EntryNamed(ProjectLayout::ProjectFileName(SeriesProjectName(projectName, k)));
    // Past what the run writes, a gap ends the series: "NAME-7" after a missing "NAME-6" is another's.
    if (!entry && k >= seriesWritten) break;
    if (entry) {
      ownEntries.insert(*entry);
      folder.replacedProjects_.push_back({*entry, k});
    }
    if (seriesWritten == 0) break;
  }

  std::unordered_set<std::string> replacedNames;  // folded; two part files may name one polygon file
  const auto addReplaced = [&](const std::string& name) {
    if (replacedNames.insert(FoldWindowsCase(name)).second) folder.replacedFiles_.push_back(name);
  };
  std::unordered_map<std::string, PartFile> partFiles;  // by the folded name
  const auto partFile = [&](const std::string& name) -> PartFile& {
    const std::string folded = FoldWindowsCase(name);
    auto found = partFiles.find(folded);
    if (found != partFiles.end()) return found->second;
    const auto entry = folder.entries_.find(folded);
    PartFile part = entry == folder.entries_.end() || IsOwnEntry(folded)
                        ? PartFile{}
                        : ReadPartFile(directory, entry->second, listed.size(), files);
    return partFiles.emplace(folded, std::move(part)).first->second;
  };

  for (const std::string& entry : listed) {
    if (!IsProjectFileName(entry)) continue;
    const bool replaced = ownEntries.contains(entry);
    std::optional<Message> problem;
    std::vector<std::string> stems;
    if (const std::optional<std::string> bytes =
            files.Read(directory + entry, ProjectLayout::kMaxProjectFileBytes)) {
      ProjectLayout::ProjectFileParts read = ProjectLayout::ReadProjectFile(*bytes, files.Names());
      stems = std::move(read.stems);
      problem = std::move(read.problem);
    } else if (LargerThan(directory + entry, ProjectLayout::kMaxProjectFileBytes, files)) {
      // Not read at all: time and memory follow what a directory of projects can hold.
      problem = Message("IDS_PROJECT_FILE_TOO_LARGE"_text);
      folder.warnings_.push_back(Message("IDS_NOT_READ_TOO_LARGE"_text, {directory + entry}));
    } else {
      problem = Message("IDS_IT_CANNOT_BE_READ"_text);
    }

    std::vector<PartFile*> parts;
    for (const std::string& stem : stems) {
      const std::string name = ProjectLayout::PartFileName(stem);
      PartFile& part = partFile(name);
      parts.push_back(&part);
      if (!problem && part.problem) problem = Message("IDS_ITS_PART_FILE"_text, {part.entry, *part.problem});
      if (replaced) {
        addReplaced(name);
      } else {
        folder.usedByOthers_.insert(FoldWindowsCase(name));
      }
    }
    for (PartFile* part : parts) {
      if (replaced) {
        for (const std::string& name : part->polygonFiles) addReplaced(name);
      } else if (!part->givenToOthers) {
        for (const std::string& name : part->polygonFiles) folder.usedByOthers_.insert(FoldWindowsCase(name));
        part->givenToOthers = true;
      }
    }
    if (problem) folder.unread_.push_back(Message("IDS_WITH_NOTE"_text, {entry, *problem}));
  }

  // What is the replaced project's alone may be written over; every other part or polygon file belongs to
  // a project that was not read, or to one that moved away and may come back.
  for (const auto& [folded, entry] : folder.entries_) {
    if (!IsPartOrPolygonFileName(folded)) continue;
    if (!replacedNames.contains(folded) || folder.usedByOthers_.contains(folded))
      folder.kept_.push_back(folded);
  }
  return folder;
}

UniqueStems ProjectFolder::StemsInUse() const {
  UniqueStems stems;
  for (const std::string& name : usedByOthers_) {
    stems.Reserve(ProjectLayout::WithoutExtension(name));
    stems.ReserveFile(name);
  }
  for (const std::string& name : kept_) stems.ReserveFile(name);
  return stems;
}

bool ProjectFolder::UsedByOthers(const std::string& name) const {
  return usedByOthers_.contains(FoldWindowsCase(name));
}

std::optional<std::string> ProjectFolder::EntryNamed(const std::string& name) const {
  const auto found = entries_.find(FoldWindowsCase(name));
  if (found == entries_.end()) return std::nullopt;
  return found->second;
}

}  // namespace kwc2hx
