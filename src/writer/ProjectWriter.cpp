#include "writer/ProjectWriter.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "writer/LineFormat.h"
#include "writer/PartFiles.h"
#include "writer/PartNames.h"

namespace kwc2hx {

namespace {

constexpr std::size_t kLabelWidth = 40;

// The sixteen two-line groups of the project file: a triple, then the group's number.
constexpr std::array<std::string_view, 16> kGroupTriples = {
    "20,20,0", "19,59,0", "59,59,0", "59,18,0", "18,18,0", "24,18,0", "21,0,0", "20,0,0",
    "20,0,0",  "60,0,0",  "60,0,0",  "60,0,0",  "20,0,0",  "20,0,0",  "59,0,0", "59,0,0",
};

void EndLine(std::string& text) {
  text += kLineEnd;
}

// Lines 1 to 51: who the project is, the empty data sheet and the fixed view settings.
std::string ProjectHeader(const std::string& projectPath, const std::string& aircraftName) {
  std::string text;
  text.reserve(1600 + 2 * aircraftName.size() + projectPath.size());
  text += '"' + projectPath + "\",\"" + aircraftName + "\", \"99.0\"";
  EndLine(text);
  text += '"' + aircraftName + "\",\"\"";
  EndLine(text);

  AppendQuotedPadded(text, "Length:", kLabelWidth);
  text += ',';
  AppendQuotedPadded(text, "Notes:", 255);
  EndLine(text);
  for (std::string_view label : {"Span:", "Weight:", "Power:", "Range:"}) {
    AppendQuotedPadded(text, label, kLabelWidth);
    text += ",\"\"";
    EndLine(text);
  }
  AppendQuotedPadded(text, "Date:", kLabelWidth);
  text += ',';
  AppendQuotedPadded(text, "Details:", kLabelWidth);
  EndLine(text);
  text += "-1,";
  AppendQuotedPadded(text, "Designer:", kLabelWidth);
  EndLine(text);

  text +=
      "\"Special Instructions:\",\"\"\r\n"
      "\"\",\"\"\r\n"
      "\"\",\"\"\r\n"
      "\"\",0\r\n"
      "\"\",0\r\n"
      "\"\",0\r\n"
      "\"\",0\r\n"
      "0,0\r\n";
  for (std::size_t k = 0; k < kGroupTriples.size(); ++k) {
    text += kGroupTriples[k];
    EndLine(text);
    text += std::to_string(k);
    EndLine(text);
  }
  text += "\"\",\"\",\"\",\"\"\r\n0,\"\"\r\n";
  return text;
}

// The ten lines a part contributes to the project file.
std::string PartEntry(const std::string& fileStem, const DesignPoint& position, int sequenceNumber) {
  std::string text = '"' + fileStem + "\",\"\"\r\n";
  for (double value : {position.x, position.z, position.y}) {
    AppendReal(text, value);
    text += ",\"\"\r\n";
  }
  text += "-1,\"\"\r\n0,\"\"\r\n5,\"\"\r\n1," + std::to_string(sequenceNumber) + "\r\n0,\"\"\r\n0,";
  AppendQuotedPadded(text, "None", 200);
  EndLine(text);
  return text;
}

std::string PartsLeftOutWarning(std::size_t partCount) {
  const std::size_t leftOut = partCount - kMaxProjectParts;
  return "the design has " + std::to_string(partCount) + " parts and a Hangarix project holds " +
         std::to_string(kMaxProjectParts) + ": the last " + std::to_string(leftOut) +
         (leftOut == 1 ? " part was" : " parts were") + " left out";
}

// Closes the progress display however the writing ends.
class ProgressScope {
 public:
  explicit ProgressScope(ProgressDisplay& progress) : progress_(progress) { progress_.Open(); }
  ~ProgressScope() {
    try {
      progress_.Close();
    } catch (...) {
      // Closing a window must not hide the error that ended the writing.
    }
  }
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;

 private:
  ProgressDisplay& progress_;
};

}  // namespace

WriteSummary WriteProject(const OutputSettings& settings, const DesignDocument& document, FileSink& files,
                          ProgressDisplay& progress, std::vector<std::string>& warnings) {
  ProgressScope progressScope(progress);
  WriteSummary summary;
  summary.projectPath = settings.outputDirectory + settings.projectName + ".hxa";

  std::unique_ptr<OutputFile> project = files.Create(summary.projectPath);
  std::string lines = ProjectHeader(summary.projectPath, settings.aircraftName);

  const std::size_t partCount = document.parts.size();
  const int n = static_cast<int>(std::min<std::size_t>(partCount, kMaxProjectParts));
  if (partCount > kMaxProjectParts) warnings.push_back(PartsLeftOutWarning(partCount));
  progress.SetRange(n);
  lines += std::to_string(n) + ",\"\"\r\n";
  project->Write(lines);
  summary.filesWritten = 1;

  UniqueStems stems;
  int sequenceNumber = 10;
  for (int i = 0; i < n; ++i) {
    const DesignPart& part = document.parts[i];
    const std::string fileStem = stems.Claim(SanitizePartName(part.name));
    project->Write(PartEntry(fileStem, part.placement.position, sequenceNumber));
    sequenceNumber += 10;
    // The entry reaches the system before the part's own files are written.
    project->Flush();
    const int polygons = WritePartFiles(part, i + 1, fileStem, settings.outputDirectory, files, warnings);
    summary.partsWritten += 1;
    summary.polygonsWritten += polygons;
    summary.filesWritten += 1 + polygons;
    progress.Step();
  }

  project->Write("0,\"\"\r\n");
  project->Close();
  return summary;
}

}  // namespace kwc2hx
