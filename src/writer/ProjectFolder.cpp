#include "writer/ProjectFolder.h"

#include <string_view>

namespace kwc2hx {

namespace {

// A project file names its part count on line 52 and each part's stem on the first of its ten lines.
constexpr std::size_t kPartCountLine = 51;
constexpr std::size_t kLinesPerPart = 10;
// A part file names its polygon count on line 2 and each polygon's stem on the first of its nine lines.
constexpr std::size_t kPolygonCountLine = 1;
constexpr std::size_t kLinesPerPolygon = 9;

std::vector<std::string_view> LinesOf(std::string_view bytes) {
  std::vector<std::string_view> lines;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
  }
  return lines;
}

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

// The number at the start of `line`, or 0.
std::size_t LeadingCount(std::string_view line) {
  std::size_t count = 0;
  for (const char c : line) {
    if (c < '0' || c > '9') break;
    count = count * 10 + static_cast<std::size_t>(c - '0');
    if (count > 100'000'000) break;  // an odd file: the lines there are bound it anyway
  }
  return count;
}

// The number after the first comma of `line`, or 0.
std::size_t CountAfterComma(std::string_view line) {
  const std::size_t comma = line.find(',');
  return comma == std::string_view::npos ? 0 : LeadingCount(line.substr(comma + 1));
}

bool IsProjectFileName(const std::string& folded) {
  return folded.size() > 4 && folded.ends_with(".hxa");
}

}  // namespace

ProjectFolder ProjectFolder::Read(const std::string& directory, const std::string& projectName,
                                  FileSystem& files) {
  ProjectFolder folder;
  folder.directory_ = directory;
  for (const std::string& entry : files.List(directory)) {
    if (std::optional<std::string> text = files.NameText(entry))
      folder.entries_[FoldWindowsCase(*text)] = entry;
  }
  const std::string ownFile = FoldWindowsCase(projectName + ".hxa");
  for (const auto& [folded, entry] : folder.entries_) {
    if (!IsProjectFileName(folded)) continue;
    std::vector<std::string> referenced = folder.References(entry, files);
    if (folded == ownFile) {
      folder.replacedFiles_ = std::move(referenced);
      continue;
    }
    for (const std::string& name : referenced) {
      folder.usedByOthers_.insert(FoldWindowsCase(name));
      folder.otherStems_.push_back(name.substr(0, name.size() - 4));
    }
  }
  return folder;
}

std::vector<std::string> ProjectFolder::References(const std::string& projectFile, FileSystem& files) const {
  std::vector<std::string> referenced;
  const std::optional<std::string> project = files.Read(directory_ + projectFile);
  if (!project) return referenced;
  const std::vector<std::string_view> lines = LinesOf(*project);
  if (lines.size() <= kPartCountLine) return referenced;
  const std::size_t parts = LeadingCount(lines[kPartCountLine]);
  std::vector<std::string> partStems;
  for (std::size_t i = 0; i < parts; ++i) {
    const std::size_t line = kPartCountLine + 1 + i * kLinesPerPart;
    if (line >= lines.size()) break;
    if (std::optional<std::string> stem = QuotedField(lines[line], 0)) partStems.push_back(*stem);
  }
  for (const std::string& stem : partStems) referenced.push_back(stem + ".hxc");
  for (const std::string& partStem : partStems) {
    const std::optional<std::string> entry = EntryNamed(partStem + ".hxc");
    if (!entry) continue;
    const std::optional<std::string> part = files.Read(directory_ + *entry);
    if (!part) continue;
    const std::vector<std::string_view> partLines = LinesOf(*part);
    if (partLines.size() <= kPolygonCountLine) continue;
    const std::size_t polygons = CountAfterComma(partLines[kPolygonCountLine]);
    for (std::size_t j = 0; j < polygons; ++j) {
      const std::size_t line = kPolygonCountLine + 1 + j * kLinesPerPolygon;
      if (line >= partLines.size()) break;
      if (std::optional<std::string> stem = QuotedField(partLines[line], 1))
        referenced.push_back(*stem + ".hxp");
    }
  }
  return referenced;
}

UniqueStems ProjectFolder::StemsInUse() const {
  UniqueStems stems;
  for (const std::string& stem : otherStems_) stems.Reserve(stem);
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
