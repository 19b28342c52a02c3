/*
 * Checks which directory paths are refused because a folder in them could not be made, and the
 * English wording of each refusal. The separator passed to FolderNameProblem selects the rules, a
 * backslash for Windows and a slash for elsewhere, so both sets are tested on one system. The
 * Windows cases run from a table through one helper; the other rules are called directly.
 */
#include "conversion/FolderName.h"

#include <gtest/gtest.h>

#include <string>

#include "texts/CompiledTexts.h"

namespace kwc2hx {
namespace {

std::string WindowsProblem(const std::string& directory) {
  const std::optional<Message> problem = FolderNameProblem(directory, '\\');
  // No problem becomes an empty text, so accepted and refused paths compare alike against the
  // table.
  return problem ? EnglishText(*problem) : "";
}

// A folder Windows can never make is told before the user is asked whether to make it.
TEST(FolderName, WindowsRefusesTheFolderAtFaultAndTakesItsOwnPrefixes) {
  struct Case {
    const char* directory;
    const char* problem;  // empty: it may be made
  };
  // Characters are judged by their place: the colon of "C:" and the '?' of the "\\?\" prefix pass,
  // while "a:b" and "what?" are refused. Likewise "." and ".." pass, but "dir." does not.
  const Case cases[] = {
      {"C:\\out\\trainer\\", ""},
      {"C:\\", ""},
      {"c:/out/", ""},
      {"C:\\out\\.\\a\\..\\b\\\\", ""},
      {"\\\\server\\share\\out\\", ""},
      {"\\\\?\\C:\\very\\long\\", ""},
      {"\\\\?\\UNC\\server\\share\\out\\", ""},
      {"C:\\out\\Flügel (v1.2) #3\\", ""},
      {"C:\\out\\bad|dir\\", "\"bad|dir\" cannot be a folder's name: it holds '|'"},
      {"C:\\a<b\\c\\", "\"a<b\" cannot be a folder's name: it holds '<'"},
      {"C:\\out\\what?\\", "\"what?\" cannot be a folder's name: it holds '?'"},
      {"C:\\out\\*\\", "\"*\" cannot be a folder's name: it holds '*'"},
      {"C:\\out\\say \"hi\"\\", "\"say \"hi\"\" cannot be a folder's name: it holds '\"'"},
      {"C:\\out\\a:b\\", "\"a:b\" cannot be a folder's name: it holds ':'"},
      {"C:\\out\\tab\there\\",
       "\"tab\there\" cannot be a folder's name: it holds a control character (0x09)"},
      {"C:\\out\\con\\", "\"con\" cannot be a folder's name: Windows keeps that name for a device"},
      {"C:\\out\\LPT1.old\\", "\"LPT1.old\" cannot be a folder's name: Windows keeps that name for a device"},
      {"\\\\.\\NUL\\", "\"NUL\" cannot be a folder's name: Windows keeps that name for a device"},
      {"C:\\out\\dir.\\x\\", "\"dir.\" cannot be a folder's name: it ends in a dot"},
      {"C:\\out\\dir \\", "\"dir \" cannot be a folder's name: it ends in a blank"},
      // The first folder at fault is named.
      {"C:\\a|b\\c?d\\", "\"a|b\" cannot be a folder's name: it holds '|'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.directory);
    EXPECT_EQ(WindowsProblem(c.directory), c.problem);
  }
}

TEST(FolderName, ElsewhereOnlyANulCanNeverBeInAName) {
  EXPECT_FALSE(FolderNameProblem("/out/bad|dir/con/what?/dir./", '/'));
  // The length is given because a plain literal would end at the NUL, leaving "/out/a"; the
  // message then quotes the name without it.
  const std::optional<Message> problem = FolderNameProblem(std::string("/out/a\0b/c/", 11), '/');
  ASSERT_TRUE(problem);
  EXPECT_EQ(EnglishText(*problem), "\"ab\" cannot be a folder's name: it holds a control character (0x00)");
}

}  // namespace
}  // namespace kwc2hx
