/*
 * Turns part names into file stems that Windows accepts and keeps those stems apart.
 * SanitizePartName makes a stem from one name; UniqueStems then varies it until it collides with
 * nothing recorded. Comparisons go through FoldWindowsCase, so the sets and the map hold folded
 * stems. Names to be left alone must be recorded before the Claim calls they should affect.
 */
#include "writer/PartNames.h"

#include <array>
#include <cstdint>
#include <optional>

#include "writer/ProjectLayout.h"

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
  // Tested after the replacement, on the stem as it will be used: "con" becomes "_con", while
  // "con.1" is already "con_1" and passes.
  if (IsDeviceName(stem)) stem.insert(stem.begin(), '_');
  return stem;
}

std::string UniqueStems::Claim(const std::string& stem, std::size_t polygons) {
  std::string result = stem;
  // Each suffix goes on the original stem, so a taken "Wing" is tried as "Wing_2", then "Wing_3".
  // Reserving the result at once keeps it from the next caller.
  for (int k = 2; Taken(result, polygons); ++k) result = stem + "_" + std::to_string(k);
  Reserve(result);
  return result;
}

void UniqueStems::Reserve(const std::string& stem) {
  claimed_.insert(FoldWindowsCase(stem));
}

void UniqueStems::ReserveFile(const std::string& name) {
  const std::string folded = FoldWindowsCase(name);
  if (std::optional<std::string> stem = ProjectLayout::PartFileStem(folded)) {
    partFiles_.insert(std::move(*stem));
    return;
  }
  const std::optional<ProjectLayout::PolygonFile> polygon = ProjectLayout::PolygonFileOf(folded);
  if (!polygon) return;
  // The smallest number decides for any polygon count. After "wing_5.hxp" and "wing_3.hxp" the map
  // holds 3, so a part of three polygons (0 to 2) may still be "wing" and one of four may not.
  const auto [found, added] = firstPolygonFile_.try_emplace(polygon->stem, polygon->number);
  if (!added && polygon->number < found->second) found->second = polygon->number;
}

bool UniqueStems::Taken(const std::string& stem, std::size_t polygons) const {
  const std::string folded = FoldWindowsCase(stem);
  if (claimed_.contains(folded) || partFiles_.contains(folded)) return true;
  const auto found = firstPolygonFile_.find(folded);
  return found != firstPolygonFile_.end() && found->second < polygons;
}

}  // namespace kwc2hx
