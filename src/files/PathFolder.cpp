#include "files/PathFolder.h"

namespace kwc2hx {

std::unique_ptr<Folder> PathFolder::OpenFolder(const std::string& name) {
  Message why;
  return files_.OpenFolder(PathOf(name), why);
}

std::unique_ptr<Folder> FileSystem::OpenFolder(const std::string& path, Message& why) {
  if (const std::optional<Message> problem = NotOwn(Status(path), true)) {
    why = *problem;
    return nullptr;
  }
  const std::size_t separator = path.find_last_of("/\\");
  return std::make_unique<PathFolder>(path, separator == std::string::npos ? '/' : path[separator], *this);
}

}  // namespace kwc2hx
