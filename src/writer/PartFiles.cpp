#include "writer/PartFiles.h"

#include "writer/LineFormat.h"

namespace kwc2hx {

void WritePolygonFile(const PlannedPart::Polygon& polygon, const std::string& polygonStem,
                      const std::string& outputDirectory, FileSink& files) {
  std::unique_ptr<OutputFile> file = files.Create(outputDirectory + polygonStem + ".hxp");
  const DesignPoint* first = polygon.firstKept;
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
  line += std::to_string(polygon.verticesKept);
  EndLine(line);
  file->Write(line);

  // A vertex line takes up to about 950 bytes for a 4-byte index, so a big polygon goes out line by
  // line into the file's buffer rather than whole: the writer's memory stays small whatever the file
  // holds.
  for (const DesignPoint& point : polygon.vertices) {
    line.assign("\"\",");
    AppendReal(line, point.x);
    line += ',';
    AppendReal(line, point.z);
    line += ',';
    AppendReal(line, point.y);
    EndLine(line);
    file->Write(line);
  }
  file->Close();
}

int WritePartFiles(const PlannedPart& part, const std::string& outputDirectory, FileSink& files) {
  ProgressDisplay none;
  return WritePartFiles(part, part.Stem(), outputDirectory, files, none);
}

int WritePartFiles(const PlannedPart& part, const std::string& stem, const std::string& outputDirectory,
                   FileSink& files, ProgressDisplay& progress) {
  std::unique_ptr<OutputFile> partFile = files.Create(outputDirectory + stem + ".hxc");
  const int polygonCount = static_cast<int>(part.PolygonCount());
  std::string lines = "\"\",\"" + stem;
  AppendLine(lines, "\",\"\"");
  lines += "\"\"," + std::to_string(polygonCount);
  EndLine(lines);
  partFile->Write(lines);

  for (int j = 0; j < polygonCount; ++j) {
    const std::string polygonStem = PlannedPart::PolygonStemOf(stem, j);
    const PlannedPart::Polygon polygon = part.PolygonAt(j);
    WritePolygonFile(polygon, polygonStem, outputDirectory, files);
    progress.Step();

    lines = "\"\",\"" + polygonStem;
    AppendLine(lines, "\",\"\"");
    // The eight lines that follow a polygon's stem.
    for (int k = 0; k < 8; ++k) AppendLine(lines, "\"\",0");
    // Gathered with the rest: a staged file is of no use until the whole project is, so it goes to the
    // system in as few writes as its size allows.
    partFile->Write(lines);
  }
  partFile->Close();
  progress.Step();
  return polygonCount;
}

}  // namespace kwc2hx
