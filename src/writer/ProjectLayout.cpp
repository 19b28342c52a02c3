/*
 * Builds the text of project, part and polygon files piece by piece, and reads back from project
 * and part files the names they reference. A project file is a header, a part count line, part
 * entries and a closing line; a part file is a header and a group of lines per polygon. The
 * readers find counts and names by line and field position alone, so a line added to or removed
 * from a writer must be matched in the line constants they use. They keep the names they could
 * read even when they report a problem.
 */
#include "writer/ProjectLayout.h"

#include <algorithm>
#include <array>
#include <limits>
#include <unordered_set>

#include "files/OwnNames.h"
#include "texts/TextId.h"
#include "writer/LineFormat.h"
#include "writer/PartNames.h"

namespace kwc2hx {

namespace {

// The extensions stand here in folded form, because EndsWithFolded folds the name but not the
// extension it compares with.
constexpr std::string_view kProjectExtension = ".hxa";
constexpr std::string_view kPartExtension = ".hxc";
constexpr std::string_view kPolygonExtension = ".hxp";

constexpr std::size_t kLabelWidth = 40;

// The lines after the data sheet's labels, up to the view settings.
constexpr std::array<std::string_view, 8> kDataSheetTail = {
    "\"Special Instructions:\",\"\"", "\"\",\"\"", "\"\",\"\"", "\"\",0", "\"\",0", "\"\",0", "\"\",0", "0,0",
};

// The sixteen two-line groups of the project file: a triple, then the group's number.
constexpr std::array<std::string_view, 16> kGroupTriples = {
    "20,20,0", "19,59,0", "59,59,0", "59,18,0", "18,18,0", "24,18,0", "21,0,0", "20,0,0",
    "20,0,0",  "60,0,0",  "60,0,0",  "60,0,0",  "20,0,0",  "20,0,0",  "59,0,0", "59,0,0",
};

// The eight lines that follow a polygon's stem in the part file.
constexpr int kPolygonEntryTail = 8;

// The length test comes first, since the subtraction would wrap for a name shorter than the
// extension.
bool EndsWithFolded(std::string_view name, std::string_view extension) {
  return name.size() >= extension.size() &&
         FoldWindowsCase(name.substr(name.size() - extension.size())) == extension;
}

// A file's lines, one at a time and never all at once: a line ends at LF, and a CR before the LF is no
// part of it.
class LineWalk {
 public:
  // The walk and the lines it hands out are views into `bytes`, which must stay alive as long as
  // they are used.
  explicit LineWalk(std::string_view bytes) : rest_(bytes) {}

  // The next line; nothing at the end of the file.
  std::optional<std::string_view> Next() {
    // A final LF opens no further line: "a" LF gives one line, while "a" LF LF gives "a" and an
    // empty one.
    if (rest_.empty()) return std::nullopt;
    const std::size_t end = rest_.find('\n');
    std::string_view line = rest_.substr(0, end);
    // Without a last LF, `end` is npos and end + 1 would wrap to 0, so the same line would come
    // back forever; the whole rest is removed instead.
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
  // For `"","Wing_3",""` and index 1, the first pair of quotes closes at position 1, the comma
  // moves on to field 1, and the next pair yields Wing_3.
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
      // The wanted field is there but bare, which counts as not found.
      if (field == index) return std::nullopt;
      at = comma == std::string_view::npos ? line.size() : comma;
    }
    if (at < line.size() && line[at] == ',') {
      ++at;
      ++field;
    } else if (at < line.size()) {
      // Something other than a comma follows a closing quote, as in `"a"b`, so the fields cannot
      // be told apart.
      return std::nullopt;
    }
  }
  return std::nullopt;
}

// Bare field `index` (from 0) of a line, up to the next comma; nothing when the line has fewer fields.
std::optional<std::string_view> BareField(std::string_view line, std::size_t index) {
  // Commas split the line here even inside quotes. That suits the count lines, where `"",12` gives
  // 12 as field 1.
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
    // The test is made before multiplying, so the product cannot wrap. After 1844674407370955161 a
    // digit 5 still gives the exact maximum and a 6 is held there; once held, the value stays,
    // whatever digits follow.
    count = count > (kMax - digit) / 10 ? kMax : count * 10 + digit;
  }
  return count;
}

}  // namespace

std::string ProjectLayout::ProjectFileName(std::string_view projectName) {
  return std::string(projectName) + std::string(kProjectExtension);
}

std::string ProjectLayout::PartFileName(std::string_view stem) {
  return std::string(stem) + std::string(kPartExtension);
}

// PolygonFileOf takes this form apart again, so the separator and the plain decimal number must
// stay the same in both.
std::string ProjectLayout::PolygonStem(std::string_view stem, std::size_t j) {
  return std::string(stem) + "_" + std::to_string(j);
}

std::string ProjectLayout::PolygonFileName(std::string_view polygonStem) {
  return std::string(polygonStem) + std::string(kPolygonExtension);
}

std::optional<std::string> ProjectLayout::PartFileStem(std::string_view name) {
  if (!EndsWithFolded(name, kPartExtension)) return std::nullopt;
  return std::string(name.substr(0, name.size() - kPartExtension.size()));
}

std::optional<ProjectLayout::PolygonFile> ProjectLayout::PolygonFileOf(std::string_view name) {
  if (!EndsWithFolded(name, kPolygonExtension)) return std::nullopt;
  const std::string_view polygonStem = name.substr(0, name.size() - kPolygonExtension.size());
  // The last underscore is the separator, because the stem may hold others: "Left_Wing_12.hxp"
  // gives "Left_Wing" and 12.
  const std::size_t underscore = polygonStem.rfind('_');
  if (underscore == std::string_view::npos) return std::nullopt;
  const std::string_view digits = polygonStem.substr(underscore + 1);
  // More digits than these: a number of polygons no part reaches.
  constexpr std::size_t kMaxDigits = 18;
  // A leading zero is refused because PolygonStem never writes one: "Wing_07" is not polygon 7.
  // Eighteen digits fit in 64 bits, so the sum below cannot overflow.
  if (digits.empty() || digits.size() > kMaxDigits || (digits[0] == '0' && digits.size() > 1))
    return std::nullopt;
  PolygonFile file{std::string(polygonStem.substr(0, underscore))};
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    file.number = file.number * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return file;
}

// Cuts by length without looking at which extension it is; a name shorter than an extension gives
// an empty string.
std::string ProjectLayout::WithoutExtension(std::string_view name) {
  // The three extensions are as long.
  return std::string(name.substr(0, name.size() - std::min(name.size(), kPartExtension.size())));
}

bool ProjectLayout::HasProjectExtension(std::string_view name) {
  // A name that is nothing but the extension is no project file, whereas HasPartOrPolygonExtension
  // accepts such a name.
  return name.size() > kProjectExtension.size() && EndsWithFolded(name, kProjectExtension);
}

bool ProjectLayout::HasPartOrPolygonExtension(std::string_view name) {
  return EndsWithFolded(name, kPartExtension) || EndsWithFolded(name, kPolygonExtension);
}

// Gives every line before the part count: 9 through the designer, 8 from kDataSheetTail, 32 for
// the groups and 2 more, 51 in all. ReadProjectFile skips kPartCountLine - 1 lines to reach the
// count, so the two must agree.
std::string ProjectLayout::ProjectHeader(const std::string& projectPath, const std::string& aircraftName) {
  std::string text;
  // The name goes in twice and the path once. The size is only a hint: longer text makes the
  // string grow.
  text.reserve(1600 + 2 * aircraftName.size() + projectPath.size());
  text += '"' + projectPath + "\",\"" + aircraftName + "\", \"99.0\"";
  EndLine(text);
  text += '"' + aircraftName;
  AppendLine(text, "\",\"\"");

  AppendQuotedPadded(text, "Length:", kLabelWidth);
  text += ',';
  AppendQuotedPadded(text, "Notes:", 255);
  EndLine(text);
  for (std::string_view label : {"Span:", "Weight:", "Power:", "Range:"}) {
    AppendQuotedPadded(text, label, kLabelWidth);
    AppendLine(text, ",\"\"");
  }
  AppendQuotedPadded(text, "Date:", kLabelWidth);
  text += ',';
  AppendQuotedPadded(text, "Details:", kLabelWidth);
  EndLine(text);
  text += "-1,";
  AppendQuotedPadded(text, "Designer:", kLabelWidth);
  EndLine(text);

  for (std::string_view line : kDataSheetTail) AppendLine(text, line);
  for (std::size_t k = 0; k < kGroupTriples.size(); ++k) {
    text += kGroupTriples[k];
    EndLine(text);
    text += std::to_string(k);
    EndLine(text);
  }
  AppendLine(text, "\"\",\"\",\"\",\"\"");
  AppendLine(text, "0,\"\"");
  return text;
}

std::string ProjectLayout::PartCountLine(std::size_t parts) {
  std::string line = std::to_string(parts);
  AppendLine(line, ",\"\"");
  return line;
}

// Each entry takes ten lines, with the stem in the first quoted field of the first;
// ReadProjectFile relies on both when it steps from part to part.
std::string ProjectLayout::PartEntry(const std::string& stem, const DesignPoint& position,
                                     int sequenceNumber) {
  std::string text = '"' + stem;
  AppendLine(text, "\",\"\"");
  // The order is x, z, y, as in AppendVertexLine.
  for (double value : {position.x, position.z, position.y}) {
    AppendReal(text, value);
    AppendLine(text, ",\"\"");
  }
  AppendLine(text, "-1,\"\"");
  AppendLine(text, "0,\"\"");
  AppendLine(text, "5,\"\"");
  text += "1," + std::to_string(sequenceNumber);
  EndLine(text);
  AppendLine(text, "0,\"\"");
  text += "0,";
  AppendQuotedPadded(text, "None", 200);
  EndLine(text);
  return text;
}

std::string ProjectLayout::ClosingLine() {
  std::string line;
  AppendLine(line, "0,\"\"");
  return line;
}

// The count is field 1 of the second line, after an empty quoted field, which is where
// ReadPartFile looks for it.
std::string ProjectLayout::PartFileHeader(const std::string& stem, std::size_t polygonCount) {
  std::string lines = "\"\",\"" + stem;
  AppendLine(lines, "\",\"\"");
  lines += "\"\"," + std::to_string(polygonCount);
  EndLine(lines);
  return lines;
}

std::string ProjectLayout::PartFilePolygonLines(const std::string& polygonStem) {
  std::string lines = "\"\",\"" + polygonStem;
  AppendLine(lines, "\",\"\"");
  // With the stem line this makes nine lines per polygon, the step ReadPartFile must use.
  for (int k = 0; k < kPolygonEntryTail; ++k) AppendLine(lines, "\"\",0");
  return lines;
}

// `first` may be null, as PolygonAt leaves it for a polygon that keeps no vertex; both coordinates
// are then written as 0.
std::string ProjectLayout::PolygonFileHeader(const std::string& polygonStem, const DesignPoint* first,
                                             std::size_t verticesKept) {
  std::string line = "\"\",\"";
  line += polygonStem;
  AppendLine(line, "\"");
  AppendLine(line, "\" 40\",0");
  AppendLine(line, "\" 3\",0");
  line += '"';
  AppendReal(line, first != nullptr ? first->x : 0.0);
  AppendLine(line, "\",\"F\"");
  line += '"';
  AppendReal(line, first != nullptr ? first->y : 0.0);
  line += "\",";
  line += std::to_string(verticesKept);
  EndLine(line);
  return line;
}

// Appends to the caller's string, so one buffer can gather many vertices.
void ProjectLayout::AppendVertexLine(std::string& line, const DesignPoint& vertex) {
  line += "\"\",";
  AppendReal(line, vertex.x);
  line += ',';
  AppendReal(line, vertex.z);
  line += ',';
  AppendReal(line, vertex.y);
  EndLine(line);
}

ProjectLayout::ProjectFileParts ProjectLayout::ReadProjectFile(std::string_view bytes,
                                                               const FileNames& names) {
  ProjectFileParts parts;
  std::optional<Message>& problem = parts.problem;
  LineWalk lines(bytes);
  std::optional<std::string_view> countLine;
  if (!lines.Skip(kPartCountLine - 1) || !(countLine = lines.Next())) {
    problem = Message("IDS_ENDS_BEFORE_PART_COUNT"_text);
    return parts;
  }
  const std::optional<std::uint64_t> count = CountIn(BareField(*countLine, 0));
  if (!count) {
    problem = Message("IDS_PART_COUNT_NOT_NUMBER"_text);
    return parts;
  }
  std::unordered_set<std::string> seen;  // folded
  std::uint64_t held = 0;
  // The count comes from the file and may be huge, but the loop ends with the lines, so the work
  // follows the file's size.
  for (; held < *count; ++held) {
    const std::optional<std::string_view> first = lines.Next();
    // An entry cut short is not counted as held, and its stem is dropped.
    if (!first || !lines.Skip(kLinesPerPart - 1)) break;
    std::optional<std::string> stem = QuotedField(*first, 0);
    if (!stem) {
      // The entry still counts as held, as its lines are all there. Only the first such problem is
      // kept, with parts numbered from 1.
      if (!problem) problem = Message("IDS_PART_NAMES_NO_FILE"_text, {std::to_string(held + 1)});
      continue;
    }
    // Folded names are compared, so "Wing" and "WING" are one file and only the first is kept.
    if (!seen.insert(FoldWindowsCase(*stem)).second) {
      if (!problem) problem = Message("IDS_NAMES_TWICE"_text, {names.FileName(PartFileName(*stem))});
      continue;
    }
    parts.stems.push_back(std::move(*stem));
  }
  // A shortage replaces any problem noted earlier: a count of 9 with three whole entries is
  // reported as 9 and 3.
  if (held < *count) {
    problem = Message("IDS_NAMES_AND_HOLDS"_text,
                      {CountOf(*count, "IDS_ONE_PART"_text, "IDS_PARTS"_text), std::to_string(held)});
  }
  return parts;
}

ProjectLayout::PartFilePolygons ProjectLayout::ReadPartFile(std::string_view bytes) {
  PartFilePolygons part;
  LineWalk lines(bytes);
  std::optional<std::string_view> countLine;
  if (!lines.Skip(kPolygonCountLine - 1) || !(countLine = lines.Next())) {
    part.problem = Message("IDS_ENDS_BEFORE_POLYGON_COUNT"_text);
    return part;
  }
  const std::optional<std::uint64_t> count = CountIn(BareField(*countLine, 1));
  if (!count) {
    part.problem = Message("IDS_POLYGON_COUNT_NOT_NUMBER"_text);
    return part;
  }
  std::uint64_t held = 0;
  for (; held < *count; ++held) {
    const std::optional<std::string_view> first = lines.Next();
    if (!first || !lines.Skip(kLinesPerPolygon - 1)) break;
    // Repeated names are kept here, unlike in ReadProjectFile; ProjectFolder puts them into sets.
    if (std::optional<std::string> stem = QuotedField(*first, 1)) {
      part.polygonFiles.push_back(PolygonFileName(*stem));
    } else if (!part.problem) {
      part.problem = Message("IDS_NAMES_NO_POLYGON_FILE"_text, {std::to_string(held + 1)});
    }
  }
  if (held < *count) {
    part.problem =
        Message("IDS_PART_NAMES_AND_HOLDS"_text,
                {CountOf(*count, "IDS_ONE_POLYGON"_text, "IDS_POLYGONS"_text), std::to_string(held)});
  }
  return part;
}

std::uint64_t ProjectLayout::MaxPartFileBytes(std::size_t entries) {
  // The header's two lines, then per polygon a stem line of at most a name and its quotes and commas, and
  // eight lines of `"",0`.
  constexpr std::uint64_t kPerPolygon = kMaxNameBytes + 12 + 8 * 6;
  // The limit grows with the directory, as each polygon file present is an entry of it. Ten
  // entries allow 4096 bytes plus eleven polygons' worth. The cast comes before the sum, so the
  // arithmetic is done in 64 bits.
  return 4096 + (static_cast<std::uint64_t>(entries) + 1) * kPerPolygon;
}

}  // namespace kwc2hx
