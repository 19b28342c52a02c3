/*
 * Supplies the two name mappings, one converting between Windows-1252 and UTF-8, the other passing
 * bytes through unchanged.
 */
#include "files/FileNames.h"

#include "exchange/Windows1252.h"

namespace kwc2hx {

namespace {

class Utf8Names : public FileNames {
 public:
  std::string FileName(std::string_view windows1252) const override { return Windows1252ToUtf8(windows1252); }
  std::optional<std::string> NameText(std::string_view fileName) const override {
    std::string text;
    // A result that tests true means the name could not be converted, so text is not handed out.
    if (Utf8ToWindows1252(fileName, text)) return std::nullopt;
    return text;
  }
};

class SameBytes : public FileNames {
 public:
  std::string FileName(std::string_view windows1252) const override { return std::string(windows1252); }
  std::optional<std::string> NameText(std::string_view fileName) const override {
    return std::string(fileName);
  }
};

}  // namespace

const FileNames& Utf8FileNames() {
  // Made at the first call and shared by later ones, so callers hold a reference and never own it.
  static const Utf8Names names;
  return names;
}

const FileNames& SameBytesFileNames() {
  static const SameBytes names;
  return names;
}

}  // namespace kwc2hx
