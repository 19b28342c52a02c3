/*
 * Keeps the writer's output in memory and aborts the process at the first rule it breaks. Create
 * vets the path, claims its name in files_ and hands out a CheckingOutputFile, which checks bytes
 * as they arrive and records the result in that map entry. The file also counts down the sink's
 * openFiles_, so the sink must outlive the files it hands out. Kept finds an entry again by the
 * same folded name.
 */
#include "CheckingFileSink.h"

#include <cstdio>
#include <cstdlib>

namespace kwc2hx::fuzz {

namespace {

constexpr int kMaxOpenFiles = 3;

// Changes ASCII letters only, whatever the locale, so bytes from 0x80 up still tell two names
// apart.
std::string Folded(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

bool EndsWith(const std::string& text, const char* suffix) {
  const std::string tail(suffix);
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// What a file name may not hold on either system: a separator, a drive or stream colon, a NUL.
bool SteersPath(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return true;
  for (const char c : name) {
    if (c == '/' || c == '\\' || c == ':' || c == '\0') return true;
  }
  return false;
}

}  // namespace

void Breach(const std::string& message, const std::string& detail) {
  std::fprintf(stderr, "writer breach: %s", message.c_str());
  if (!detail.empty()) {
    std::fprintf(stderr, ": ");
    // Names hold any byte; show them so that the log stays text.
    for (std::size_t i = 0; i < detail.size() && i < 300; ++i) {
      const auto byte = static_cast<unsigned char>(detail[i]);
      if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
        std::fputc(byte, stderr);
      } else {
        std::fprintf(stderr, "\\x%02X", byte);
      }
    }
  }
  std::fprintf(stderr, "\n");
  std::abort();
}

class CheckingOutputFile : public OutputFile {
 public:
  CheckingOutputFile(CheckingFileSink& sink, CheckingFileSink::File& file, std::string path)
      : sink_(sink), file_(file), path_(std::move(path)) {}
  // Gives back the place of a file dropped without Close; after Close open_ is false, so it is not
  // counted down twice.
  ~CheckingOutputFile() override {
    if (open_) --sink_.openFiles_;
  }

  void Write(std::string_view bytes) override {
    Require("written");
    for (const char c : bytes) {
      // pendingCr lives in the entry, so a CR LF split over two calls passes: "a\r" leaves it set,
      // then "\nb" clears it and counts one line.
      if (file_.pendingCr && c != '\n') Breach("a CR without its LF", path_);
      if (c == '\n') {
        if (!file_.pendingCr) Breach("an LF without a CR before it", path_);
        ++file_.lines;
      }
      file_.pendingCr = c == '\r';
    }
    if (file_.keep) file_.bytes.append(bytes);
  }
  void Flush() override { Require("flushed"); }
  void Close() override {
    Require("closed");
    if (file_.pendingCr) Breach("the file ends inside a CR LF", path_);
    if (file_.lines == 0) Breach("a file without a line", path_);
    open_ = false;
    --sink_.openFiles_;
  }

 private:
  void Require(const char* what) const {
    if (!open_) Breach(std::string("a closed file was ") + what, path_);
  }

  CheckingFileSink& sink_;
  CheckingFileSink::File& file_;
  std::string path_;
  bool open_ = true;
};

std::unique_ptr<OutputFile> CheckingFileSink::Create(const std::string& path) {
  // The remainder is taken as a bare name, so directory_ has to end in its separator: with "out",
  // the path "out/a.hxa" would leave "/a.hxa", which SteersPath refuses.
  if (path.compare(0, directory_.size(), directory_) != 0)
    Breach("a file outside the output directory", path);
  const std::string name = path.substr(directory_.size());
  if (SteersPath(name)) Breach("a file name that leaves the output directory", path);
  if (!EndsWith(name, ".hxa") && !EndsWith(name, ".hxc") && !EndsWith(name, ".hxp")) {
    Breach("a file that is not part of a project", path);
  }

  // A std::map entry stays where it is as others are added, so the reference given to the file
  // stays valid.
  const auto [slot, fresh] = files_.try_emplace(Folded(name));
  if (!fresh) Breach("a file created twice in one run", path);
  slot->second.keep = !EndsWith(name, ".hxp");
  created_.push_back(path);
  if (++openFiles_ > kMaxOpenFiles) Breach("more than three files open at once", path);
  return std::make_unique<CheckingOutputFile>(*this, slot->second, path);
}

// Null also for a polygon file, whose bytes were not stored. The pointer leads into the entry, so
// it shows later writes too.
const std::string* CheckingFileSink::Kept(const std::string& path) const {
  if (path.compare(0, directory_.size(), directory_) != 0) return nullptr;
  const auto found = files_.find(Folded(path.substr(directory_.size())));
  return found == files_.end() || !found->second.keep ? nullptr : &found->second.bytes;
}

}  // namespace kwc2hx::fuzz
