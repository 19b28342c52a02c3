/*
 * Checks both outcomes of Utf8ToWindows1252: no problem and the converted text, or a Message whose
 * English wording must match exactly. A character outside the code page is named by its code
 * point, malformed UTF-8 by a byte and its position.
 */
#include "exchange/Windows1252.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "texts/CompiledTexts.h"

namespace kwc2hx {
namespace {

TEST(Windows1252, Utf8ComesBackAsTheBytesOfTheCodePage) {
  // Every byte of the code page, through UTF-8 and back.
  std::string all;
  // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
  // loop.
  for (int byte = 1; byte < 256; ++byte) all.push_back(static_cast<char>(byte));
  std::string text;
  const std::optional<Message> problem = Utf8ToWindows1252(Windows1252ToUtf8(all), text);
  ASSERT_FALSE(problem) << EnglishText(*problem);
  EXPECT_EQ(text, all);
}

TEST(Windows1252, Utf8ThatTheCodePageCannotHoldIsNamed) {
  struct Case {
    std::string utf8;
    const char* problem;
  };
  // Positions count bytes from 0 and point at the start of the bad sequence: in "a\xed\xa0\x80"
  // that is 1, the lead byte after the 'a'.
  const Case cases[] = {
      {"Wing \xe4\xb8\xad", "'\xe4\xb8\xad' (U+4E2D) is not a Windows-1252 character"},
      {"\xf0\x9f\x9b\xa9", "'\xf0\x9f\x9b\xa9' (U+1F6E9) is not a Windows-1252 character"},
      {"\xc2\x80", "'\xc2\x80' (U+0080) is not a Windows-1252 character"},  // € is U+20AC, not U+0080
      {"\xc5\x81", "'\xc5\x81' (U+0141) is not a Windows-1252 character"},
      {"Fl\xfcgel", "byte 0xFC at position 2 is not UTF-8"},         // Latin-1, not UTF-8
      {"\xc3", "byte 0xC3 at position 0 is not UTF-8"},              // cut short
      {"\xc0\xaf", "byte 0xC0 at position 0 is not UTF-8"},          // overlong '/'
      {"a\xed\xa0\x80", "byte 0xED at position 1 is not UTF-8"},     // a surrogate
      {"\xf4\x90\x80\x80", "byte 0xF4 at position 0 is not UTF-8"},  // beyond U+10FFFF
  };
  for (const Case& c : cases) {
    std::string text;
    const std::optional<Message> problem = Utf8ToWindows1252(c.utf8, text);
    // Must stop the test here, since the next line dereferences the optional.
    ASSERT_TRUE(problem) << c.utf8;
    EXPECT_EQ(EnglishText(*problem), c.problem);
  }
  std::string text;
  // The euro sign's three bytes E2 82 AC are U+20AC, which becomes the single byte 0x80.
  const std::optional<Message> problem = Utf8ToWindows1252("\xc3\x89l\xc3\xa8ve \xe2\x82\xac?", text);
  ASSERT_FALSE(problem) << EnglishText(*problem);
  EXPECT_EQ(text, "\xc9l\xe8ve \x80?");
}

}  // namespace
}  // namespace kwc2hx
