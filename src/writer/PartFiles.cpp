#include "writer/PartFiles.h"

#include <algorithm>
#include <string_view>

#include "exchange/Windows1252.h"
#include "writer/LineFormat.h"

namespace kwc2hx {

namespace {

// How much of a polygon file is composed before it is handed to the file.
constexpr std::size_t kPieceBytes = 64 * 1024;

// The eight lines that follow a polygon's stem in the part file.
constexpr std::string_view kPolygonEntryTail =
    "\"\",0\r\n\"\",0\r\n\"\",0\r\n\"\",0\r\n\"\",0\r\n\"\",0\r\n\"\",0\r\n\"\",0\r\n";

std::string VerticesLeftOutWarning(const DesignPart& part, int partNumber, int polygonNumber,
                                   const VerticesLeftOut& leftOut) {
  std::string text = "part " + std::to_string(partNumber) + " \"" + Windows1252ToDisplay(part.name) +
                     "\", polygon " + std::to_string(polygonNumber) + ": vertex index " +
                     std::to_string(leftOut.firstIndex);
  if (leftOut.count > 1) text += " and " + std::to_string(leftOut.count - 1) + " more";
  text += " beyond the part's " + std::to_string(part.points.size()) + " points; ";
  text += leftOut.count > 1 ? "those vertices were left out" : "that vertex was left out";
  return text;
}

}  // namespace

VerticesLeftOut WritePolygonFile(const DesignPart& part, const DesignPolygon& polygon,
                                 const std::string& polygonStem, const std::string& outputDirectory,
                                 FileSink& files) {
  const std::size_t pointCount = part.points.size();
  VerticesLeftOut leftOut;
  const DesignPoint* first = nullptr;
  for (std::uint32_t index : polygon.vertexIndices) {
    if (index < pointCount) {
      if (first == nullptr) first = &part.points[index];
    } else if (leftOut.count++ == 0) {
      leftOut.firstIndex = index;
    }
  }
  const std::size_t written = polygon.vertexIndices.size() - leftOut.count;

  // A vertex line takes up to about 950 bytes for a 4-byte index, so a big polygon goes out in pieces
  // rather than whole: the writer's memory stays small whatever the file holds.
  std::unique_ptr<OutputFile> file = files.Create(outputDirectory + polygonStem + ".hxp");
  std::string text;
  text.reserve(std::min<std::size_t>(64 + 24 * written + polygonStem.size(), 2 * kPieceBytes));
  text += "\"\",\"";
  text += polygonStem;
  text += "\"\r\n\" 40\",0\r\n\" 3\",0\r\n\"";
  AppendReal(text, first != nullptr ? first->x : 0.0);
  text += "\",\"F\"\r\n\"";
  AppendReal(text, first != nullptr ? first->y : 0.0);
  text += "\",";
  text += std::to_string(written);
  text += kLineEnd;
  for (std::uint32_t index : polygon.vertexIndices) {
    if (index >= pointCount) continue;
    const DesignPoint& point = part.points[index];
    text += "\"\",";
    AppendReal(text, point.x);
    text += ',';
    AppendReal(text, point.z);
    text += ',';
    AppendReal(text, point.y);
    text += kLineEnd;
    if (text.size() >= kPieceBytes) {
      file->Write(text);
      text.clear();
    }
  }

  file->Write(text);
  file->Close();
  return leftOut;
}

int WritePartFiles(const DesignPart& part, int partNumber, const std::string& fileStem,
                   const std::string& outputDirectory, FileSink& files, std::vector<std::string>& warnings) {
  std::unique_ptr<OutputFile> partFile = files.Create(outputDirectory + fileStem + ".hxc");
  std::string lines = "\"\",\"" + fileStem + "\",\"\"\r\n\"\"," + std::to_string(part.GetPolygonCount());
  lines += kLineEnd;
  partFile->Write(lines);

  const int polygonCount = part.GetPolygonCount();
  for (int j = 0; j < polygonCount; ++j) {
    const std::string polygonStem = fileStem + "_" + std::to_string(j);
    const VerticesLeftOut leftOut =
        WritePolygonFile(part, part.polygons[j], polygonStem, outputDirectory, files);
    if (leftOut.count > 0) warnings.push_back(VerticesLeftOutWarning(part, partNumber, j, leftOut));

    lines = "\"\",\"" + polygonStem + "\",\"\"\r\n";
    lines += kPolygonEntryTail;
    partFile->Write(lines);
    // A crash of the host after this polygon loses none of the part file written so far.
    partFile->Flush();
  }
  partFile->Close();
  return polygonCount;
}

}  // namespace kwc2hx
