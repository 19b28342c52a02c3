#include "writer/PartFiles.h"

#include "writer/ProjectLayout.h"

namespace kwc2hx {

void WritePolygonFile(const PlannedPart::Polygon& polygon, const std::string& polygonStem, FileSink& files) {
  std::unique_ptr<OutputFile> file = files.Create(ProjectLayout::PolygonFileName(polygonStem));
  file->Write(ProjectLayout::PolygonFileHeader(polygonStem, polygon.firstKept, polygon.verticesKept));

  // A vertex line takes up to about 950 bytes for a 4-byte index, so a big polygon goes out line by
  // line into the file's buffer rather than whole: the writer's memory stays small whatever the file
  // holds.
  std::string line;
  for (const DesignPoint& point : polygon.vertices) {
    line.clear();
    ProjectLayout::AppendVertexLine(line, point);
    file->Write(line);
  }
  file->Close();
}

int WritePartFiles(const PlannedPart& part, FileSink& files, ProgressDisplay& progress) {
  const std::string& stem = part.Stem();
  std::unique_ptr<OutputFile> partFile = files.Create(ProjectLayout::PartFileName(stem));
  const int polygonCount = static_cast<int>(part.PolygonCount());
  partFile->Write(ProjectLayout::PartFileHeader(stem, part.PolygonCount()));

  for (int j = 0; j < polygonCount; ++j) {
    const std::string polygonStem = ProjectLayout::PolygonStem(stem, j);
    WritePolygonFile(part.PolygonAt(j), polygonStem, files);
    progress.Step();
    // Gathered with the rest: a staged file is of no use until the whole project is, so it goes to the
    // system in as few writes as its size allows.
    partFile->Write(ProjectLayout::PartFilePolygonLines(polygonStem));
  }
  partFile->Close();
  progress.Step();
  return polygonCount;
}

}  // namespace kwc2hx
