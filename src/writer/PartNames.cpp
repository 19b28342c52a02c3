#include "writer/PartNames.h"

#include <array>
#include <cstdint>

namespace kwc2hx {

namespace {

char FoldByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte >= 'A' && byte <= 'Z') return static_cast<char>(byte + 0x20);
  if (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7) return static_cast<char>(byte + 0x20);
  switch (byte) {
    case 0x8A:  // Š
    case 0x8C:  // Œ
    case 0x8E:  // Ž
      return static_cast<char>(byte + 0x10);
    case 0x9F:  // Ÿ
      return static_cast<char>(0xFF);
    default:
      return c;
  }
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

}  // namespace

std::string FoldWindowsCase(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) c = FoldByte(c);
  return folded;
}

bool IsDeviceName(std::string_view name) {
  const std::string folded = FoldWindowsCase(name);
  static constexpr std::array<std::string_view, 6> kDevices = {"con", "prn",    "aux",
                                                               "nul", "conin$", "conout$"};
  for (std::string_view device : kDevices) {
    if (folded == device) return true;
  }
  if (folded.size() == 4 && (folded.starts_with("com") || folded.starts_with("lpt"))) {
    const auto last = static_cast<unsigned char>(folded[3]);
    return (last >= '0' && last <= '9') || last == 0xB9 || last == 0xB2 || last == 0xB3;
  }
  return false;
}

std::string SanitizePartName(std::string_view name) {
  std::string stem(name);
  for (char& c : stem) {
    if (IsUnsafe(c)) c = '_';
  }
  if (IsDeviceName(stem)) stem.insert(stem.begin(), '_');
  return stem;
}

std::string UniqueStems::Claim(const std::string& stem, std::size_t polygons) {
  std::string result = stem;
  for (int k = 2; Taken(result, polygons); ++k) result = stem + "_" + std::to_string(k);
  Reserve(result);
  return result;
}

void UniqueStems::Reserve(const std::string& stem) {
  claimed_.insert(FoldWindowsCase(stem));
}

void UniqueStems::ReserveFile(const std::string& name) {
  const std::string folded = FoldWindowsCase(name);
  if (folded.ends_with(".hxc")) {
    partFiles_.insert(folded.substr(0, folded.size() - 4));
    return;
  }
  if (!folded.ends_with(".hxp")) return;
  // A polygon file is the part's stem, '_' and the polygon's number in decimal without leading zeros;
  // the number holds no '_', so the last one ends the stem.
  const std::string_view polygonStem(folded.data(), folded.size() - 4);
  const std::size_t underscore = polygonStem.rfind('_');
  if (underscore == std::string_view::npos) return;
  const std::string_view digits = polygonStem.substr(underscore + 1);
  // More digits than these: a number of polygons no part reaches.
  constexpr std::size_t kMaxDigits = 18;
  if (digits.empty() || digits.size() > kMaxDigits || (digits[0] == '0' && digits.size() > 1)) return;
  std::uint64_t number = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return;
    number = number * 10 + static_cast<std::uint64_t>(c - '0');
  }
  const auto [found, added] =
      firstPolygonFile_.try_emplace(std::string(polygonStem.substr(0, underscore)), number);
  if (!added && number < found->second) found->second = number;
}

bool UniqueStems::Taken(const std::string& stem, std::size_t polygons) const {
  const std::string folded = FoldWindowsCase(stem);
  if (claimed_.contains(folded) || partFiles_.contains(folded)) return true;
  const auto found = firstPolygonFile_.find(folded);
  return found != firstPolygonFile_.end() && found->second < polygons;
}

}  // namespace kwc2hx
