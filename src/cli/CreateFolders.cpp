/*
 * Creates missing folders through std::filesystem and turns a failure into a CommandError; the
 * variant for a file passes on its parent folder.
 */
#include "cli/CreateFolders.h"

#include <filesystem>
#include <system_error>

#include "cli/CommandError.h"

namespace kwc2hx {

void CreateFolders(const std::string& folder, const char* what) {
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(folder), error);
  if (error) throw CommandError(std::string("cannot create ") + what + " " + folder + ": " + error.message());
}

void CreateFoldersFor(const std::string& file) {
  const std::filesystem::path parent = std::filesystem::path(file).parent_path();
  // A bare "design.glb" has an empty parent, so nothing is created.
  if (!parent.empty()) CreateFolders(parent.string(), "the folder");
}

}  // namespace kwc2hx
