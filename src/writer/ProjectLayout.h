#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "design/DesignPoint.h"
#include "files/FileNames.h"
#include "texts/Message.h"

namespace kwc2hx {

// The Hangarix files as this program writes and reads them: their names and their lines. The writer
// composes its lines here and the reading of the other projects in a directory finds its counts and
// stems here, so that both follow one layout.
class ProjectLayout {
 public:
  // Names, Windows-1252. A part of stem S writes S.hxc and, for polygon j, the file of the polygon stem
  // S_j: S_j.hxp.
  static std::string ProjectFileName(std::string_view projectName);
  static std::string PartFileName(std::string_view stem);
  static std::string PolygonStem(std::string_view stem, std::size_t j);
  static std::string PolygonFileName(std::string_view polygonStem);
  // The stem of the part file `name` (folded or not), nothing for another name.
  static std::optional<std::string> PartFileStem(std::string_view name);
  // The part's stem and the polygon's number of the polygon file `name`: the number is decimal without
  // leading zeros and holds no '_', so the last '_' ends the stem. Nothing for another name.
  struct PolygonFile {
    std::string stem;
    std::uint64_t number = 0;
  };
  static std::optional<PolygonFile> PolygonFileOf(std::string_view name);
  // A file name without its extension: the stem of a part file, the polygon stem of a polygon file.
  static std::string WithoutExtension(std::string_view name);
  // True when `name` ends in the project file's extension, or in a part or polygon file's, in any case.
  static bool HasProjectExtension(std::string_view name);
  static bool HasPartOrPolygonExtension(std::string_view name);

  // The project file: the header (lines 1 to 51), the part count, ten lines per part, the closing line.
  static std::string ProjectHeader(const std::string& projectPath, const std::string& aircraftName);
  static std::string PartCountLine(std::size_t parts);
  static std::string PartEntry(const std::string& stem, const DesignPoint& position, int sequenceNumber);
  static std::string ClosingLine();
  // The first part's sequence number, and the step from one part to the next.
  static constexpr int kFirstSequenceNumber = 10;
  static constexpr int kSequenceStep = 10;

  // The part file: two lines, then nine per polygon.
  static std::string PartFileHeader(const std::string& stem, std::size_t polygonCount);
  static std::string PartFilePolygonLines(const std::string& polygonStem);

  // The polygon file: five lines, then one per vertex, coordinates as x, z, y. `first` is the first
  // vertex written, none when the polygon keeps no vertex.
  static std::string PolygonFileHeader(const std::string& polygonStem, const DesignPoint* first,
                                       std::size_t verticesKept);
  static void AppendVertexLine(std::string& line, const DesignPoint& vertex);

  // What a project file names, read line by line: its part stems in its order, each once; `problem`
  // says why it does not read as a project ("it ends before its part count"), none when it does.
  // `names` names a stem's part file in the messages.
  struct ProjectFileParts {
    std::vector<std::string> stems;
    std::optional<Message> problem;
  };
  static ProjectFileParts ReadProjectFile(std::string_view bytes, const FileNames& names);

  // What a part file names: its polygon files in its order; `problem` says why it does not read as a part
  // file ("ends before its polygon count"), none when it does.
  struct PartFilePolygons {
    std::vector<std::string> polygonFiles;
    std::optional<Message> problem;
  };
  static PartFilePolygons ReadPartFile(std::string_view bytes);

  // The most bytes a project file can have: 30 part entries of about 1.6 KB at most and 2 KB of fixed
  // lines take less than 60 KB; the rest leaves the path and the aircraft name of its first two lines
  // room of any length a user types. A file beyond it is not a project file of ours.
  static constexpr std::uint64_t kMaxProjectFileBytes = std::uint64_t{4} << 20;
  // The most bytes the part file of a directory of `entries` entries can have: nine lines for each of its
  // polygon files, which are among them, each stem no longer than a file's name.
  static std::uint64_t MaxPartFileBytes(std::size_t entries);

 private:
  // A project file names its part count on line 52 and each part's stem on the first of its ten lines.
  static constexpr std::size_t kPartCountLine = 52;
  static constexpr std::size_t kLinesPerPart = 10;
  // A part file names its polygon count on line 2 and each polygon's stem on the first of its nine lines.
  static constexpr std::size_t kPolygonCountLine = 2;
  static constexpr std::size_t kLinesPerPolygon = 9;
};

}  // namespace kwc2hx
