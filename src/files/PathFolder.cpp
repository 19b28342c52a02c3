#include "files/PathFolder.h"

#include "files/PathParts.h"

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
  return std::make_unique<PathFolder>(path, SplitPath(path).separator, *this);
}

}  // namespace kwc2hx
