#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kwc2hx {

// How a project's names, Windows-1252 texts, are the platform's file names, and back: UTF-8 on Linux,
// the same bytes on Windows.
class FileNames {
 public:
  virtual ~FileNames() = default;
  // The platform's name for a Windows-1252 file name.
  virtual std::string FileName(std::string_view windows1252) const = 0;
  // The Windows-1252 text of one of the platform's file names; nothing when it has none.
  virtual std::optional<std::string> NameText(std::string_view fileName) const = 0;
};

// Names in UTF-8, as Linux shows a Windows-1252 name.
const FileNames& Utf8FileNames();
// Names that are the texts' own bytes, as Windows' code page takes them (and the doubles in tests).
const FileNames& SameBytesFileNames();

}  // namespace kwc2hx
