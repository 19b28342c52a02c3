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
  if (IsDeviceName(name)) return "Windows keeps that name for a device";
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

}  // namespace kwc2hx
