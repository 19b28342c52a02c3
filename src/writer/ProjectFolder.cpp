#include "writer/ProjectFolder.h"

#include <cstdint>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace kwc2hx {

namespace {

// A project file names its part count on line 52 and each part's stem on the first of its ten lines.
constexpr std::size_t kPartCountLine = 52;
constexpr std::size_t kLinesPerPart = 10;
// A part file names its polygon count on line 2 and each polygon's stem on the first of its nine lines.
constexpr std::size_t kPolygonCountLine = 2;
constexpr std::size_t kLinesPerPolygon = 9;

// The run's own entries: staging folders, the journal, the lock file.
constexpr std::string_view kOwnPrefix = ".kwc2hx-";

// A file's lines, one at a time and never all at once: a line ends at LF, and a CR before the LF is no
// part of it.
class LineWalk {
 public:
  explicit LineWalk(std::string_view bytes) : rest_(bytes) {}

  // The next line; nothing at the end of the file.
  std::optional<std::string_view> Next() {
    if (rest_.empty()) return std::nullopt;
    const std::size_t end = rest_.find('\n');
    std::string_view line = rest_.substr(0, end);
    rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    return line;
  }

  // Passes over `count` lines; false when the file ends first.
  bool Skip(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      if (!Next()) return false;
    }
    return true;
  }

 private:
  std::string_view rest_;
};

// The text inside the quotes of field `index` (from 0) of a line of quoted and bare fields; nothing when
// the line has no such quoted field. Stems hold no quote, so the fields split at each '"'.
std::optional<std::string> QuotedField(std::string_view line, std::size_t index) {
  std::size_t field = 0;
  std::size_t at = 0;
  while (at < line.size()) {
    if (line[at] == '"') {
      const std::size_t close = line.find('"', at + 1);
      if (close == std::string_view::npos) return std::nullopt;
      if (field == index) return std::string(line.substr(at + 1, close - at - 1));
      at = close + 1;
    } else {
      const std::size_t comma = line.find(',', at);
      if (field == index) return std::nullopt;
      at = comma == std::string_view::npos ? line.size() : comma;
    }
    if (at < line.size() && line[at] == ',') {
      ++at;
      ++field;
    } else if (at < line.size()) {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

// Bare field `index` (from 0) of a line, up to the next comma; nothing when the line has fewer fields.
std::optional<std::string_view> BareField(std::string_view line, std::size_t index) {
  for (std::size_t i = 0; i < index; ++i) {
    const std::size_t comma = line.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    line.remove_prefix(comma + 1);
  }
  return line.substr(0, line.find(','));
}

// A count in decimal digits, held at the largest value rather than wrapping; nothing when the field is
// not such a number.
std::optional<std::uint64_t> CountIn(std::optional<std::string_view> field) {
  if (!field || field->empty()) return std::nullopt;
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t count = 0;
  for (const char c : *field) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    count = count > (kMax - digit) / 10 ? kMax : count * 10 + digit;
  }
  return count;
}

// "1 part", "9 parts".
std::string Counted(std::uint64_t count, const std::string& noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

bool IsOwnEntry(std::string_view name) {
  return FoldWindowsCase(name.substr(0, kOwnPrefix.size())) == kOwnPrefix;
}

// Project files are told by the platform's name, which may have no Windows-1252 text: the extension is
// the same bytes on every system.
bool IsProjectFileName(std::string_view entry) {
  return entry.size() > 4 && FoldWindowsCase(entry.substr(entry.size() - 4)) == ".hxa" && !IsOwnEntry(entry);
}

bool IsPartOrPolygonFileName(const std::string& folded) {
  return (folded.ends_with(".hxc") || folded.ends_with(".hxp")) && !IsOwnEntry(folded);
}

// What a part file references, read once however many projects name it.
struct PartFile {
  std::vector<std::string> polygonFiles;  // Windows-1252 names, in the file's order
  std::string problem;                    // why it does not read as a part file; empty when it does
  std::string entry;                      // the platform's name; empty when the directory has no such file
  bool givenToOthers = false;             // its polygon files are in the others' set already
};

// Reads the part file `entry` in `directory`.
PartFile ReadPartFile(const std::string& directory, const std::string& entry, FileSystem& files) {
  PartFile part;
  part.entry = entry;
  const std::optional<std::string> bytes = files.Read(directory + entry);
  if (!bytes) {
    part.problem = "cannot be read";
    return part;
  }
  LineWalk lines(*bytes);
  std::optional<std::string_view> countLine;
  if (!lines.Skip(kPolygonCountLine - 1) || !(countLine = lines.Next())) {
    part.problem = "ends before its polygon count";
    return part;
  }
  const std::optional<std::uint64_t> count = CountIn(BareField(*countLine, 1));
  if (!count) {
    part.problem = "has a polygon count that is not a number";
    return part;
  }
  std::uint64_t held = 0;
  for (; held < *count; ++held) {
    const std::optional<std::string_view> first = lines.Next();
    if (!first || !lines.Skip(kLinesPerPolygon - 1)) break;
    if (std::optional<std::string> stem = QuotedField(*first, 1)) {
      part.polygonFiles.push_back(*stem + ".hxp");
    } else if (part.problem.empty()) {
      part.problem = "names no file for its polygon " + std::to_string(held + 1);
    }
  }
  if (held < *count) {
    part.problem = "names " + Counted(*count, "polygon") + " and holds " + std::to_string(held);
  }
  return part;
}

// The part stems a project file names, in its order and each once; `problem` says why the file does not
// read as a project, when it does not.
std::vector<std::string> PartStemsOf(std::string_view bytes, const FileSystem& files, std::string& problem) {
  std::vector<std::string> stems;
  LineWalk lines(bytes);
  std::optional<std::string_view> countLine;
  if (!lines.Skip(kPartCountLine - 1) || !(countLine = lines.Next())) {
    problem = "it ends before its part count";
    return stems;
  }
  const std::optional<std::uint64_t> count = CountIn(BareField(*countLine, 0));
  if (!count) {
    problem = "its part count is not a number";
    return stems;
  }
  std::unordered_set<std::string> seen;  // folded
  std::uint64_t held = 0;
  for (; held < *count; ++held) {
    const std::optional<std::string_view> first = lines.Next();
    if (!first || !lines.Skip(kLinesPerPart - 1)) break;
    std::optional<std::string> stem = QuotedField(*first, 0);
    if (!stem) {
      if (problem.empty()) problem = "its part " + std::to_string(held + 1) + " names no file";
      continue;
    }
    if (!seen.insert(FoldWindowsCase(*stem)).second) {
      if (problem.empty()) problem = "it names " + files.FileName(*stem + ".hxc") + " twice";
      continue;
    }
    stems.push_back(std::move(*stem));
  }
  if (held < *count) {
    problem = "it names " + Counted(*count, "part") + " and holds " + std::to_string(held);
  }
  return stems;
}

}  // namespace

ProjectFolder ProjectFolder::Read(const std::string& directory, const std::string& projectName,
                                  FileSystem& files) {
  ProjectFolder folder;
  const std::vector<std::string> listed = files.List(directory);
  for (const std::string& entry : listed) {
    if (std::optional<std::string> text = files.NameText(entry))
      folder.entries_[FoldWindowsCase(*text)] = entry;
  }
  const std::optional<std::string> ownEntry = folder.EntryNamed(projectName + ".hxa");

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
                        : ReadPartFile(directory, entry->second, files);
    return partFiles.emplace(folded, std::move(part)).first->second;
  };

  for (const std::string& entry : listed) {
    if (!IsProjectFileName(entry)) continue;
    const bool replaced = entry == ownEntry;
    std::string problem;
    std::vector<std::string> stems;
    if (const std::optional<std::string> bytes = files.Read(directory + entry)) {
      stems = PartStemsOf(*bytes, files, problem);
    } else {
      problem = "it cannot be read";
    }

    std::vector<PartFile*> parts;
    for (const std::string& stem : stems) {
      const std::string name = stem + ".hxc";
      PartFile& part = partFile(name);
      parts.push_back(&part);
      if (problem.empty() && !part.problem.empty())
        problem = "its part file " + part.entry + " " + part.problem;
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
    if (!problem.empty()) folder.unread_.push_back(entry + " (" + problem + ")");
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
    stems.Reserve(name.substr(0, name.size() - 4));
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
