#include "writer/ProjectName.h"

#include <cstdio>

#include "exchange/Windows1252.h"
#include "writer/PartNames.h"

namespace kwc2hx {

namespace {

std::optional<std::string> Reason(std::string_view name) {
  if (name.empty()) return "it is empty";
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20) {
      char text[48];
      std::snprintf(text, sizeof text, "it holds a control character (0x%02X)", byte);
      return text;
    }
    if (std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos) {
      std::string reason = "it holds '";
      reason += c;
      reason += '\'';
      return reason;
    }
  }
  if (name.back() == '.') return "it ends in a dot";
  if (name.back() == ' ') return "it ends in a blank";
  // Windows takes a name for a device when the part before its first dot is one, blanks at its end
  // aside: "con.txt" and "NUL .backup" are CON and NUL, and so would the project file be.
  std::string_view base = name.substr(0, name.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  if (IsDeviceName(base)) return "Windows keeps that name for a device";
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ProjectNameProblem(std::string_view name) {
  const std::optional<std::string> reason = Reason(name);
  if (!reason) return std::nullopt;
  std::string text = "\"";
  text += Windows1252ToDisplay(name);
  text += "\" cannot be a project's file name: ";
  text += *reason;
  return text;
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
