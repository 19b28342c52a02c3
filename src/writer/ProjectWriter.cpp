#include "writer/ProjectWriter.h"

#include <array>
#include <string_view>

#include "writer/LineFormat.h"
#include "writer/PartFiles.h"

namespace kwc2hx {

namespace {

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

// Lines 1 to 51: who the project is, the empty data sheet and the fixed view settings.
std::string ProjectHeader(const std::string& projectPath, const std::string& aircraftName) {
  std::string text;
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

// The ten lines a part contributes to the project file.
std::string PartEntry(const std::string& fileStem, const DesignPoint& position, int sequenceNumber) {
  std::string text = '"' + fileStem;
  AppendLine(text, "\",\"\"");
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

WriteSummary WriteProject(const OutputSettings& settings, const ProjectPlan& plan, FileSink& files,
                          ProgressDisplay& progress, std::vector<std::string>& warnings) {
  ProgressScope progressScope(progress);
  WriteSummary summary;
  summary.projectPath = settings.outputDirectory + settings.projectName + ".hxa";

  std::unique_ptr<OutputFile> project = files.Create(summary.projectPath);
  std::string lines = ProjectHeader(summary.projectPath, settings.aircraftName);
  if (plan.PartsLeftOut() > 0) warnings.push_back(plan.PartsLeftOutWarning());
  const int n = static_cast<int>(plan.Parts().size());
  progress.SetRange(n);
  lines += std::to_string(n);
  AppendLine(lines, ",\"\"");
  project->Write(lines);
  summary.filesWritten = 1;

  int sequenceNumber = 10;
  for (const PlannedPart& part : plan.Parts()) {
    project->Write(PartEntry(part.Stem(), part.Design().placement.position, sequenceNumber));
    sequenceNumber += 10;
    // The entry reaches the system before the part's own files are written.
    project->Flush();
    const int polygons = WritePartFiles(part, settings.outputDirectory, files, warnings);
    summary.partsWritten += 1;
    summary.polygonsWritten += polygons;
    summary.filesWritten += 1 + polygons;
    progress.Step();
  }

  lines.clear();
  AppendLine(lines, "0,\"\"");
  project->Write(lines);
  project->Close();
  return summary;
}

WriteSummary WriteProject(const OutputSettings& settings, const DesignDocument& document, FileSink& files,
                          ProgressDisplay& progress, std::vector<std::string>& warnings) {
  return WriteProject(settings, ProjectPlan(document), files, progress, warnings);
}

}  // namespace kwc2hx
