// Reads any byte string as an exchange file and, when it reads, writes the project into memory, so
// that the writer meets every design the reader can produce. Besides the sanitizers' findings, the
// checks here abort on a project that breaks the file rules (CheckingFileSystem) or whose files do not
// reference exactly the files that were written.
#include <cstddef>
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "CheckingFileSystem.h"
#include "design/DesignDocument.h"
#include "design/ExchangeLoader.h"
#include "design/SceneSettings.h"
#include "exchange/ExchangeError.h"
#include "exchange/ExchangeSource.h"
#include "files/WriteError.h"
#include "texts/CompiledTexts.h"
#include "writer/ProjectWriter.h"

namespace kwc2hx::fuzz {
namespace {

constexpr char kDirectory[] = "out/";

// Holds the writer to its order: opened once, one range, at most that many steps, closed once.
class CheckingProgress : public ProgressDisplay {
 public:
  void Open() override {
    if (opened_++ != 0) Breach("the progress display was opened twice");
  }
  void SetRange(int parts) override {
    if (opened_ != 1 || closed_ != 0 || range_ >= 0) Breach("the progress range was set out of order");
    range_ = parts;
  }
  void Step() override {
    if (++steps_ > range_) Breach("more progress steps than files");
  }
  void Close() override {
    if (opened_ != 1 || closed_++ != 0) Breach("the progress display was closed out of order");
  }

  int range_ = -1;
  int steps_ = 0;
  int opened_ = 0;
  int closed_ = 0;
};

std::vector<std::string_view> Lines(const std::string& bytes) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.emplace_back(bytes.data() + start, end - start);
  }
  return lines;
}

// The text between the quotes of a line `"text"` + `tail`.
std::string QuotedBefore(std::string_view line, std::string_view head, std::string_view tail,
                         const char* what) {
  if (line.size() < head.size() + tail.size() || !line.starts_with(head) || !line.ends_with(tail)) {
    Breach(std::string("a malformed ") + what, std::string(line));
  }
  return std::string(line.substr(head.size(), line.size() - head.size() - tail.size()));
}

const std::string& KeptFile(const CheckingFileSystem& sink, const std::string& path) {
  const std::string* bytes = sink.Kept(path);
  if (bytes == nullptr) Breach("a referenced file was not written", path);
  return *bytes;
}

// Follows the project file to its part files and their polygon files: every file referenced must have
// been written, and every file written must be referenced.
void CheckReferences(const CheckingFileSystem& sink, const std::string& projectPath, std::size_t partCount,
                     const CheckingProgress& progress) {
  const std::vector<std::string_view> project = Lines(KeptFile(sink, projectPath));
  const std::size_t n = partCount < kMaxProjectParts ? partCount : kMaxProjectParts;
  if (project.size() != 53 + 10 * n) Breach("a project file of the wrong length");
  if (project[51] != std::to_string(n) + ",\"\"") Breach("a wrong part count", std::string(project[51]));

  std::set<std::string> referenced = {projectPath};
  for (std::size_t i = 0; i < n; ++i) {
    const std::string stem = QuotedBefore(project[52 + 10 * i], "\"", "\",\"\"", "part entry");
    const std::string partPath = kDirectory + stem + ".hxc";
    referenced.insert(partPath);
    const std::vector<std::string_view> part = Lines(KeptFile(sink, partPath));
    if (part.size() < 2) Breach("a part file without its head", partPath);
    const std::string count = QuotedBefore(part[1], "\"\",", "", "polygon count");
    if (part.size() != 2 + 9 * std::stoul(count)) Breach("a part file of the wrong length", partPath);
    for (std::size_t j = 2; j < part.size(); j += 9) {
      referenced.insert(kDirectory + QuotedBefore(part[j], "\"\",\"", "\",\"\"", "polygon entry") + ".hxp");
    }
  }
  // A step per file of the project.
  const auto files = static_cast<int>(referenced.size());
  if (progress.range_ != files || progress.steps_ != files) Breach("progress that does not count the files");
  const std::vector<std::string> inPlace = sink.Created();
  const std::set<std::string> created(inPlace.begin(), inPlace.end());
  if (created != referenced) Breach("the files written are not the files referenced");
}

}  // namespace
}  // namespace kwc2hx::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kwc2hx;
  MemorySource source(std::as_bytes(std::span(data, size)));
  DesignDocument document;
  SceneSettings scene;
  try {
    ExchangeLoader(source, document, scene);
  } catch (const ExchangeError&) {
    return 0;  // a file that does not read is not written
  }

  // A file without the magic writes a project without parts, as a missing file does.
  const OutputSettings settings{kwc2hx::fuzz::kDirectory, "Project", "Aircraft"};
  fuzz::CheckingFileSystem sink(settings.outputDirectory);
  fuzz::CheckingProgress progress;
  std::vector<Message> warnings;
  WriteSummary summary;
  try {
    summary = WriteProject(settings, document, sink, progress, warnings);
  } catch (const WriteError& error) {
    // Files in memory never fail, so the writer itself refused the design.
    fuzz::Breach("the writer failed", error.what());
  }
  // Every warning has words in every language: an id without a text would show an empty line.
  for (const Message& warning : warnings) {
    for (const UserLanguage language :
         {UserLanguage::kEnglish, UserLanguage::kGerman, UserLanguage::kFrench}) {
      if (InLanguage(warning, language).empty())
        fuzz::Breach("a warning without words", EnglishText(warning));
    }
  }
  if (sink.OpenFiles() != 0) fuzz::Breach("a file left open");
  if (sink.StagingLeft()) fuzz::Breach("a staging folder left behind");
  if (progress.closed_ != 1) fuzz::Breach("the progress display was left open");
  fuzz::CheckReferences(sink, summary.projectPath, document.parts.size(), progress);
  return 0;
}
