/*
 * Makes the folders that output goes into, turning a file system error code into a CommandError
 * with the folder and the system's reason.
 */
#include "cli/CreateFolders.h"

#include <filesystem>
#include <system_error>

#include "cli/CommandError.h"
#include "texts/TextId.h"

namespace kwc2hx {

void CreateFolders(const std::string& folder, TextId failure) {
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(folder), error);
  if (error) throw CommandError(Message(failure, {folder, error.message()}));
}

void CreateFoldersFor(const std::string& file) {
  const std::filesystem::path parent = std::filesystem::path(file).parent_path();
  // A bare name such as "a.svg" has an empty parent, so nothing is created.
  if (!parent.empty()) CreateFolders(parent.string(), "IDS_CANNOT_CREATE_FOLDER"_text);
}

}  // namespace kwc2hx
