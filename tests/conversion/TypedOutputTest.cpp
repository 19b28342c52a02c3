#include "conversion/TypedOutput.h"

#include <gtest/gtest.h>

#include "conversion/SettingsError.h"
#include "texts/CompiledTexts.h"

namespace kwc2hx {
namespace {

// A current directory of the test's own, so that a relative directory shows where it goes.
std::string UnderHome(const std::string& path) {
  return path.starts_with('/') ? path : "/home/pilot/" + path;
}

OutputSettings SettingsOf(const TypedOutput& typed) {
  return OutputSettingsFrom(typed, UnderHome, '/');
}

// What the user typed, in UTF-8, becomes the texts the project files hold, for every front end alike.
TEST(TypedOutput, TypedTextsBecomeTheSettingsInWindows1252) {
  struct Case {
    const char* what;
    TypedOutput typed;
    OutputSettings settings;
  };
  const Case cases[] = {
      {"accented directory and names, all in Windows-1252 in line 1",
       {"été", "Élève", "Élève"},
       {"/home/pilot/été/", "\xC9l\xE8ve", "\xC9l\xE8ve", "/home/pilot/\xE9t\xE9/"}},
      {"an absolute directory keeps its closing separator, once",
       {"/out/", "p", "a"},
       {"/out/", "p", "a", "/out/"}},
      {"an empty directory is the separator alone", {"", "p", ""}, {"/", "p", "", "/"}},
      {"a Hangarix directory gets a closing backslash",
       {"out", "p", "a", "C:\\Projects"},
       {"/home/pilot/out/", "p", "a", "C:\\Projects\\"}},
      {"a Hangarix directory that ends in a slash keeps it",
       {"out", "p", "a", "D:/Flügel/"},
       {"/home/pilot/out/", "p", "a", "D:/Fl\xFCgel/"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const OutputSettings settings = SettingsOf(c.typed);
    EXPECT_EQ(settings.outputDirectory, c.settings.outputDirectory);
    EXPECT_EQ(settings.projectName, c.settings.projectName);
    EXPECT_EQ(settings.aircraftName, c.settings.aircraftName);
    EXPECT_EQ(settings.hangarixDirectory, c.settings.hangarixDirectory);
  }
}

// A text the files cannot hold, or a project name that is no plain file name, is refused with the field
// it came from, so that each front end can name it its own way.
TEST(TypedOutput, WhatTheFilesCannotHoldIsRefusedWithItsField) {
  using Field = SettingsError::Field;
  using Kind = SettingsError::Kind;
  struct Case {
    TypedOutput typed;
    Field field;
    Kind kind;
    const char* message;
  };
  const Case cases[] = {
      {{"out", "中", "a"},
       Field::kProjectName,
       Kind::kNotWindows1252,
       "'中' (U+4E2D) is not a Windows-1252 character"},
      {{"out", "a/b", "a"},
       Field::kProjectName,
       Kind::kNotAFileName,
       "\"a/b\" cannot be a project's file name: it holds '/'"},
      {{"out", "p", "中"},
       Field::kAircraftName,
       Kind::kNotWindows1252,
       "'中' (U+4E2D) is not a Windows-1252 character"},
      {{"中", "p", "a"},
       Field::kOutputDirectory,
       Kind::kNotWindows1252,
       "'中' (U+4E2D) is not a Windows-1252 character"},
      {{"out", "p", "a", "C:\\中"},
       Field::kHangarixDirectory,
       Kind::kNotWindows1252,
       "'中' (U+4E2D) is not a Windows-1252 character"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      SettingsOf(c.typed);
      ADD_FAILURE() << "accepted";
    } catch (const SettingsError& e) {
      EXPECT_EQ(e.WhichField(), c.field);
      EXPECT_EQ(e.WhatKind(), c.kind);
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
  // With a Hangarix directory, the output directory is only a path: it need not fit the code page.
  EXPECT_EQ(SettingsOf({"中", "p", "a", "C:\\Out\\"}).outputDirectory, "/home/pilot/中/");
}

// A German or French user reads the refusal wholly in German or French, the text at fault as typed.
TEST(TypedOutput, TheRefusalIsSaidInTheUsersLanguage) {
  struct Case {
    UserLanguage language;
    TypedOutput typed;
    const char* problem;
  };
  const Case cases[] = {
      {UserLanguage::kGerman,
       {"out", "a/b", "a"},
       "„a/b“ kann nicht der Dateiname eines Projekts sein: Er enthält „/“"},
      {UserLanguage::kGerman,
       {"out", "", "a"},
       "„“ kann nicht der Dateiname eines Projekts sein: Er ist leer"},
      {UserLanguage::kGerman,
       {"out", "a\tb", "a"},
       "„a?b“ kann nicht der Dateiname eines Projekts sein: Er enthält ein Steuerzeichen (0x09)"},
      {UserLanguage::kGerman, {"out", "p", "中"}, "„中“ (U+4E2D) ist kein Windows-1252-Zeichen"},
      {UserLanguage::kFrench,
       {"out", "NUL", "a"},
       "«\u00a0NUL\u00a0» ne peut pas être le nom de fichier d’un projet\u00a0: Windows réserve ce nom à un "
       "périphérique"},
      {UserLanguage::kFrench, {"out", "p", "Fl\xFCgel"}, "l’octet 0xFC à la position 2 n’est pas de l’UTF-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    try {
      SettingsOf(c.typed);
      ADD_FAILURE() << "accepted";
    } catch (const SettingsError& e) {
      EXPECT_EQ(e.Problem().Text([&c](kwc2hx::TextId id) { return CompiledText(id, c.language); }),
                c.problem);
    }
  }
}

}  // namespace
}  // namespace kwc2hx
