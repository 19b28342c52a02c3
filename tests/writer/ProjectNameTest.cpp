/*
 * Candidate file names for a project go through ProjectNameProblem, which returns nothing for a
 * good name and otherwise a message that is compared word for word in English. The table pairs
 * each name with its message; a separate check at the end covers a device name with a superscript
 * digit. Names are given in Windows-1252 bytes, while the messages are expected in UTF-8.
 */
#include "writer/ProjectName.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "texts/CompiledTexts.h"

namespace kwc2hx {
namespace {

TEST(ProjectName, RefusesWhatIsNotAPlainFileName) {
  struct Case {
    std::string name;
    const char* problem;  // nullptr: a good name
  };
  // Dots and blanks are refused at the end of a name, not at its start or inside. For device names
  // the part before the first dot counts, without trailing blanks and in any letter case: "Aux
  // .old" is refused, "my.con" is not. A control character is shown as '?', so its code is what
  // tells 0x0A from 0x00.
  const Case cases[] = {
      {"Glider", nullptr},
      {"P-51 Mustang (2)", nullptr},
      {"\xc9l\xe8ve", nullptr},
      {".hidden", nullptr},
      {"CONSOLE", nullptr},
      {"", "\"\" cannot be a project's file name: it is empty"},
      {"a/b", "\"a/b\" cannot be a project's file name: it holds '/'"},
      {"..\\x", "\"..\\x\" cannot be a project's file name: it holds '\\'"},
      {"C:x", "\"C:x\" cannot be a project's file name: it holds ':'"},
      {"a*b", "\"a*b\" cannot be a project's file name: it holds '*'"},
      {"a?b", "\"a?b\" cannot be a project's file name: it holds '?'"},
      {"a\"b", "\"a\"b\" cannot be a project's file name: it holds '\"'"},
      {"a<b", "\"a<b\" cannot be a project's file name: it holds '<'"},
      {"a>b", "\"a>b\" cannot be a project's file name: it holds '>'"},
      {"a|b", "\"a|b\" cannot be a project's file name: it holds '|'"},
      {"a\nb", "\"a?b\" cannot be a project's file name: it holds a control character (0x0A)"},
      {std::string("a\0b", 3),
       "\"a?b\" cannot be a project's file name: it holds a control character (0x00)"},
      {"x.", "\"x.\" cannot be a project's file name: it ends in a dot"},
      {"..", "\"..\" cannot be a project's file name: it ends in a dot"},
      {"x ", "\"x \" cannot be a project's file name: it ends in a blank"},
      {"NUL", "\"NUL\" cannot be a project's file name: Windows keeps that name for a device"},
      {"conout$", "\"conout$\" cannot be a project's file name: Windows keeps that name for a device"},
      // What comes before the first dot decides, as Windows reads the name.
      {"con.txt", "\"con.txt\" cannot be a project's file name: Windows keeps that name for a device"},
      {"NUL.backup", "\"NUL.backup\" cannot be a project's file name: Windows keeps that name for a device"},
      {"Aux .old", "\"Aux .old\" cannot be a project's file name: Windows keeps that name for a device"},
      {"com1.a.b", "\"com1.a.b\" cannot be a project's file name: Windows keeps that name for a device"},
      {"CONSOLE.txt", nullptr},
      {"my.con", nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<Message> problem = ProjectNameProblem(c.name);
    if (c.problem == nullptr) {
      // The text after << is evaluated only when the check fails, that is, when there is a problem
      // to dereference.
      EXPECT_FALSE(problem) << c.name << ": " << EnglishText(*problem);
    } else {
      // ASSERT_ ends the test here if there is no message, since the next line dereferences it.
      ASSERT_TRUE(problem) << c.name;
      EXPECT_EQ(EnglishText(*problem), c.problem);
    }
  }
  // The name is shown as the characters its bytes stand for.
  EXPECT_EQ(EnglishText(ProjectNameProblem("LPT\xb9").value()),
            "\"LPT\xc2\xb9\" cannot be a project's file name: Windows keeps that name for a device");
}

}  // namespace
}  // namespace kwc2hx
