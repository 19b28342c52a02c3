#include "writer/PartNames.h"

#include <array>

namespace kwc2hx {

namespace {

char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string FoldCase(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) c = LowerAscii(c);
  return folded;
}

bool IsUnsafe(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte < 0x20) return true;
  switch (c) {
    case ':':
    case ' ':
    case '.':
    case '/':
    case '\\':
    case '<':
    case '>':
    case '"':
    case '|':
    case '?':
    case '*':
      return true;
    default:
      return false;
  }
}

bool IsDeviceName(std::string_view stem) {
  const std::string folded = FoldCase(stem);
  static constexpr std::array<std::string_view, 4> kDevices = {"con", "prn", "aux", "nul"};
  for (std::string_view device : kDevices) {
    if (folded == device) return true;
  }
  if (folded.size() == 4 && (folded.starts_with("com") || folded.starts_with("lpt"))) {
    return folded[3] >= '1' && folded[3] <= '9';
  }
  return false;
}

}  // namespace

std::string SanitizePartName(std::string_view name) {
  std::string stem(name);
  for (char& c : stem) {
    if (IsUnsafe(c)) c = '_';
  }
  if (IsDeviceName(stem)) stem.insert(stem.begin(), '_');
  return stem;
}

std::string UniqueStems::Claim(const std::string& stem) {
  std::string result = stem;
  for (int k = 2; Taken(result); ++k) result = stem + "_" + std::to_string(k);
  claimed_.insert(FoldCase(result));
  return result;
}

bool UniqueStems::Taken(const std::string& stem) const {
  return claimed_.contains(FoldCase(stem));
}

}  // namespace kwc2hx
