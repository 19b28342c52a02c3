#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "writer/FileSystem.h"
#include "writer/PartNames.h"

namespace kwc2hx {

// What the output directory holds before a run, read from its project files: the stems the other
// projects' files use, which the new project must not take, and the files the project of the same name
// references, which it replaces. A project or part file that cannot be read, or reads oddly, gives what
// can be read of it; nothing here fails because of another project's file.
class ProjectFolder {
 public:
  // Lists `directory` (ending in a separator) and reads its project files; `projectName` is the
  // Windows-1252 name of the project being written. Throws WriteError when the directory cannot be listed.
  static ProjectFolder Read(const std::string& directory, const std::string& projectName, FileSystem& files);

  // The stems of the other projects' part and polygon files, given already.
  UniqueStems StemsInUse() const;
  // True when another project references the file `name` (Windows-1252, any letter case).
  bool UsedByOthers(const std::string& name) const;
  // The part and polygon files (Windows-1252 names) the project being replaced references.
  const std::vector<std::string>& ReplacedFiles() const { return replacedFiles_; }
  // The other project files that could not be read or do not read as projects, each named with why; while
  // there are any, no old file is removed, since one of them may use it.
  const std::vector<std::string>& Unread() const { return unread_; }
  // The platform's name of the directory's entry that is `name` (Windows-1252, any letter case).
  std::optional<std::string> EntryNamed(const std::string& name) const;

 private:
  // The files a project file and its part files reference: its part files, then their polygon files.
  std::vector<std::string> References(const std::string& projectFile, FileSystem& files) const;

  std::string directory_;
  std::map<std::string, std::string> entries_;  // the folded Windows-1252 name -> the platform's name
  std::vector<std::string> otherStems_;
  std::set<std::string> usedByOthers_;  // folded file names
  std::vector<std::string> replacedFiles_;
  std::vector<std::string> unread_;
};

}  // namespace kwc2hx
