#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "files/FileSystem.h"
#include "texts/Message.h"
#include "writer/PartNames.h"

namespace kwc2hx {

// What the output directory holds before a run, read from its project files: the stems the other
// projects' files use and the files nobody but the project being replaced is known to own, which the new
// project must not take; and the files the project of the same name references, which it replaces. Each
// file is read at most once, line by line, so that the cost follows the bytes in the directory whatever
// the files say. Nothing here fails because of another project's file: one that cannot be read, or does
// not read as a project, is named in Unread().
class ProjectFolder {
 public:
  // Lists `directory` (ending in a separator) and reads its project files; `projectName` is the
  // Windows-1252 name of the project being written. A run that writes a design whole as a series of
  // `seriesWritten` projects (SeriesProjectName) replaces them all, and the further projects of the
  // series an earlier run left beyond them: NAME-K for each K from 2 on while the run writes it or the
  // directory holds it. With 0 the run writes one project and NAME-2 is a project like any other. Throws
  // WriteError when the directory cannot be listed.
  static ProjectFolder Read(const std::string& directory, const std::string& projectName, FileSystem& files,
                            std::size_t seriesWritten = 0);

  // The stems of the other projects' part and polygon files, given already, and the part and polygon
  // files in the directory that are not the replaced project's alone, kept from every part.
  UniqueStems StemsInUse() const;
  // True when another project references the file `name` (Windows-1252, any letter case).
  bool UsedByOthers(const std::string& name) const;
  // The part and polygon files (Windows-1252 names) the projects being replaced reference.
  const std::vector<std::string>& ReplacedFiles() const { return replacedFiles_; }
  // The project files being replaced that the directory holds, as the directory names them, each with
  // its place in the series (0 for the project of the run's own name).
  struct ReplacedProject {
    std::string entry;
    std::size_t k = 0;
  };
  const std::vector<ReplacedProject>& ReplacedProjects() const { return replacedProjects_; }
  // The platform's name of the directory's entry that is `name` (Windows-1252, any letter case).
  std::optional<std::string> EntryNamed(const std::string& name) const;
  // Each project file, the replaced one too, that could not be read whole or does not read as a project:
  // its platform name and why, as in "Other.hxa (it names 9 parts and holds 3)". Empty when every
  // project in the directory is known with all its files.
  const std::vector<Message>& Unread() const { return unread_; }
  // What the user must hear of the directory whatever the run does: files at a project's name that are
  // too large to be one, and were not read.
  const std::vector<Message>& Warnings() const { return warnings_; }

 private:
  std::map<std::string, std::string> entries_;  // the folded Windows-1252 name -> the platform's name
  std::set<std::string> usedByOthers_;          // folded file names
  std::vector<std::string> replacedFiles_;
  std::vector<ReplacedProject> replacedProjects_;
  std::vector<std::string> kept_;  // folded names of part and polygon files not the replaced project's alone
  std::vector<Message> unread_;
  std::vector<Message> warnings_;
};

}  // namespace kwc2hx
