#include "conversion/FolderName.h"

#include <string>

#include "texts/TextId.h"
#include "writer/ProjectName.h"

namespace kwc2hx {

namespace {

// The path after what Windows reads as its own: a long-path or device prefix, then a drive.
std::string_view WithoutPrefix(std::string_view path) {
  for (std::string_view prefix : {"\\\\?\\UNC\\", "\\\\?\\", "\\\\.\\", "\\\\"}) {
    if (path.starts_with(prefix)) {
      path.remove_prefix(prefix.size());
      break;
    }
  }
  const auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  if (path.size() >= 2 && isLetter(path[0]) && path[1] == ':') path.remove_prefix(2);
  return path;
}

std::optional<Message> WindowsProblem(std::string_view directory) {
  std::string_view rest = WithoutPrefix(directory);
  while (!rest.empty()) {
    const std::size_t end = rest.find_first_of("\\/");
    const std::string_view name = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    // Doubled separators and the steps Windows resolves itself are no names.
    if (name.empty() || name == "." || name == "..") continue;
    if (std::optional<Message> reason = PlainNameProblem(name))
      return Message("IDS_NOT_A_FOLDER_NAME"_text, {std::string(name), std::move(*reason)});
  }
  return std::nullopt;
}

}  // namespace

std::optional<Message> FolderNameProblem(std::string_view directory, char separator) {
  if (separator == '\\') return WindowsProblem(directory);
  const std::size_t nul = directory.find('\0');
  if (nul == std::string_view::npos) return std::nullopt;
  // The name that holds it, shown without it, as a message cannot show a NUL.
  const std::size_t slash = directory.rfind('/', nul);
  const std::size_t begin = slash == std::string_view::npos ? 0 : slash + 1;
  std::string name(directory.substr(begin, directory.find('/', nul) - begin));
  std::erase(name, '\0');
  return Message("IDS_NOT_A_FOLDER_NAME"_text, {name, Message("IDS_NAME_HOLDS_CONTROL"_text, {"0x00"})});
}

}  // namespace kwc2hx
