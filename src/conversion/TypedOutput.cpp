/*
 * Turns the texts a user typed into output settings, or throws a `SettingsError` naming the field
 * at fault. The names are converted and checked first, then the output directory is made absolute
 * and checked, and last the Hangarix directory is taken from its own text or from the output
 * directory. The way to make a path absolute and the separator are parameters, which the short
 * overload fills in for the running system.
 */
#include "conversion/TypedOutput.h"

#include <filesystem>
#include <optional>
#include <utility>

#include "conversion/FolderName.h"
#include "conversion/SettingsError.h"
#include "conversion/TypedText.h"
#include "writer/ProjectName.h"

namespace kwc2hx {

namespace {

// Every conversion goes through here, so a character outside Windows-1252 is reported against the
// field passed in.
std::string Windows1252Text(const std::string& typed, SettingsError::Field field) {
  std::string text;
  if (std::optional<Message> problem = TypedToWindows1252(typed, text))
    throw SettingsError(field, SettingsError::Kind::kNotWindows1252, std::move(*problem));
  return text;
}

}  // namespace

std::string AbsoluteDirectory(const std::string& path) {
  std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(path));
  // On Windows this turns '/' into '\', so that a typed trailing '/' meets the separator test in
  // `OutputSettingsFrom`.
  return absolute.make_preferred().string();
}

OutputSettings OutputSettingsFrom(const TypedOutput& typed,
                                  const std::function<std::string(const std::string&)>& absolute,
                                  char separator) {
  using Field = SettingsError::Field;
  OutputSettings settings;
  settings.projectName = Windows1252Text(typed.projectName, Field::kProjectName);
  if (std::optional<Message> problem = ProjectNameProblem(settings.projectName))
    throw SettingsError(Field::kProjectName, SettingsError::Kind::kNotAFileName, std::move(*problem));
  settings.aircraftName = Windows1252Text(typed.aircraftName, Field::kAircraftName);

  // Absolute, so that the files land where line 1 says whatever the current directory becomes later.
  std::string directory = typed.outputDirectory.empty() ? std::string() : absolute(typed.outputDirectory);
  // Added only when absent: "/out" becomes "/out/", and "/out/" stays as it is.
  if (!directory.ends_with(separator)) directory += separator;
  // Refused before anything asks to make it: no answer to "Create it?" could.
  if (std::optional<Message> problem = FolderNameProblem(directory, separator))
    throw SettingsError(Field::kOutputDirectory, SettingsError::Kind::kNotAFileName, std::move(*problem));
  settings.outputDirectory = directory;

  if (typed.hangarixDirectory.empty()) {
    // Only in this case must the output directory fit Windows-1252, and a failure names that
    // field, as the user typed no Hangarix directory.
    settings.hangarixDirectory = Windows1252Text(settings.outputDirectory, Field::kOutputDirectory);
  } else {
    // Hangarix runs on Windows: its directory ends in '\' unless the user ended it otherwise.
    std::string text = Windows1252Text(typed.hangarixDirectory, Field::kHangarixDirectory);
    // A closing '/' is kept, so "C:/x/" is unchanged while "C:/x" becomes "C:/x\".
    if (!text.ends_with('\\') && !text.ends_with('/')) text += '\\';
    settings.hangarixDirectory = text;
  }
  return settings;
}

OutputSettings OutputSettingsFrom(const TypedOutput& typed) {
  return OutputSettingsFrom(typed, AbsoluteDirectory, PathSeparator());
}

}  // namespace kwc2hx
