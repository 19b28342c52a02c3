#include "writer/ProjectName.h"

#include <cstdio>

#include "exchange/Windows1252.h"
#include "texts/TextId.h"
#include "writer/PartNames.h"

namespace kwc2hx {

std::optional<Message> PlainNameProblem(std::string_view name) {
  if (name.empty()) return Message("IDS_NAME_IS_EMPTY"_text);
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20) {
      char code[8];
      std::snprintf(code, sizeof code, "0x%02X", byte);
      return Message("IDS_NAME_HOLDS_CONTROL"_text, {code});
    }
    if (std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos)
      return Message("IDS_NAME_HOLDS"_text, {std::string(1, c)});
  }
  if (name.back() == '.') return Message("IDS_NAME_ENDS_IN_DOT"_text);
  if (name.back() == ' ') return Message("IDS_NAME_ENDS_IN_BLANK"_text);
  // Windows takes a name for a device when the part before its first dot is one, blanks at its end
  // aside: "con.txt" and "NUL .backup" are CON and NUL, and so would the project file be.
  std::string_view base = name.substr(0, name.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  if (IsDeviceName(base)) return Message("IDS_NAME_IS_DEVICE"_text);
  return std::nullopt;
}

std::optional<Message> ProjectNameProblem(std::string_view name) {
  const std::optional<Message> reason = PlainNameProblem(name);
  if (!reason) return std::nullopt;
  return Message("IDS_NOT_A_PROJECT_FILE_NAME"_text, {Windows1252ToDisplay(name), *reason});
}

std::string SeriesProjectName(std::string_view projectName, std::size_t k) {
  std::string name(projectName);
  // Appended piece by piece: GCC 12 misreads `"-" + std::to_string(...)` as an overlapping copy.
  if (k > 0) {
    name += '-';
    name += std::to_string(k + 1);
  }
  return name;
}

std::string SeriesAircraftName(std::string_view aircraftName, std::size_t k) {
  std::string name(aircraftName);
  if (k > 0) {
    name += " (";
    name += std::to_string(k + 1);
    name += ')';
  }
  return name;
}

}  // namespace kwc2hx
