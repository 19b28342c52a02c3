/*
 * Opens folders by path: NotOwn checks the entry first, and a folder inside another goes back
 * through the same FileSystem, so each level is checked alike.
 */
#include "files/PathFolder.h"

#include "files/PathParts.h"
#include "files/WriteError.h"
#include "texts/TextId.h"

namespace kwc2hx {

std::unique_ptr<Folder> PathFolder::OpenFolder(const std::string& name) {
  return files_.OpenFolder(PathOf(name));
}

std::unique_ptr<Folder> FileSystem::OpenFolder(const std::string& path) {
  if (NotOwn(Status(path), true)) return nullptr;
  return std::make_unique<PathFolder>(path, SplitPath(path).separator, *this);
}

// Given null, StagingFolder::Create compares no bytes and stages the file.
std::unique_ptr<ExistingFile> FileSystem::OpenExisting(const std::string&) {
  return nullptr;
}

Message FileSystem::WhyNoFolder(const std::string& path) {
  try {
    // Looked at anew, so the reason is that of now, not of the refused opening.
    if (const std::optional<Message> problem = NotOwn(Status(path), true)) return *problem;
  } catch (const WriteError& e) {
    return e.Reason();
  }
  // A folder of ours all the same, which the system would not open.
  return Message("IDS_IT_CANNOT_BE_READ"_text);
}

}  // namespace kwc2hx
