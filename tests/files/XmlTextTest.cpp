#include "files/XmlText.h"

#include <gtest/gtest.h>

#include <string>

namespace kwc2hx {
namespace {

// Markup and forbidden controls are the same everywhere; tabs and line breaks stay in character data and
// become references in an attribute, whose reader would make blanks of them.
TEST(XmlText, EscapesMarkupAndControlsForItsPlace) {
  struct Case {
    const char* text;
    const char* characterData;
    const char* attribute;
  };
  const Case cases[] = {
      {"Wing <L> & \"R\" 'x'", "Wing &lt;L&gt; &amp; &quot;R&quot; &apos;x&apos;",
       "Wing &lt;L&gt; &amp; &quot;R&quot; &apos;x&apos;"},
      {"a\tb\nc\rd", "a\tb\nc\rd", "a&#9;b&#10;c&#13;d"},
      {"bell\x07", "bell\xEF\xBF\xBD", "bell\xEF\xBF\xBD"},
      {"H\xC3\xB6he", "H\xC3\xB6he", "H\xC3\xB6he"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EscapeXmlText(c.text), c.characterData) << c.text;
    std::string attribute = "=";
    AppendXmlText(attribute, c.text, XmlPlace::kAttribute);
    EXPECT_EQ(attribute, std::string("=") + c.attribute) << c.text;
  }
}

}  // namespace
}  // namespace kwc2hx
