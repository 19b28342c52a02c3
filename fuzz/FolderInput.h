#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kwc2hx::fuzz {

// The folder fuzzer's input: the files of one output directory, each its name, an LF and its bytes, the
// files apart by a NUL byte. A name that begins with '!' is a locked file's, which cannot be read; a name
// that holds the byte 0x81, which Windows-1252 leaves undefined, has no Windows-1252 text. Split and Join
// are each other's inverse, so that the seeds are real projects written the same way.
struct FolderInput {
  struct File {
    std::string name;
    std::string bytes;
    bool locked = false;
  };

  static constexpr char kDirectory[] = "out/";
  // The project a run is about to write there.
  static constexpr char kProject[] = "Plane";
  static constexpr char kFileEnd = '\0';
  static constexpr char kLocked = '!';
  static constexpr char kNoText = '\x81';
  // A few files are enough to meet every way projects share a directory; more only slow the fuzzer.
  static constexpr std::size_t kMaxFiles = 32;

  static FolderInput Split(std::string_view input) {
    FolderInput folder;
    while (!input.empty() && folder.files.size() < kMaxFiles) {
      const std::size_t end = input.find(kFileEnd);
      std::string_view piece = input.substr(0, end);
      input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
      const std::size_t newline = piece.find('\n');
      File file;
      file.name = std::string(piece.substr(0, newline));
      if (newline != std::string_view::npos) file.bytes = std::string(piece.substr(newline + 1));
      if (file.name.starts_with(kLocked)) {
        file.locked = true;
        file.name.erase(0, 1);
      }
      if (!file.name.empty()) folder.files.push_back(std::move(file));
    }
    return folder;
  }

  std::string Join() const {
    std::string input;
    for (const File& file : files) {
      if (!input.empty()) input += kFileEnd;
      if (file.locked) input += kLocked;
      input += file.name;
      input += '\n';
      input += file.bytes;
    }
    return input;
  }

  std::vector<File> files;
};

}  // namespace kwc2hx::fuzz
