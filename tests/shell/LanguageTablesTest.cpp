// The string tables of each language as they were compiled in, and the dialog templates read as the
// resource compiler's text: every language has every text with the same placeholders, and every dialog
// the English one's controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "texts/CompiledTexts.h"

namespace {

namespace fs = std::filesystem;

const fs::path kResources = fs::path(KWC2HX_SOURCE_DIR) / "src/shell/resources";
const fs::path kTexts = fs::path(KWC2HX_SOURCE_DIR) / "src/texts";

using kwc2hx::UserLanguage;

struct Language {
  const char* code;
  const char* languageLine;
  UserLanguage language;
};

const Language kLanguages[] = {
    {"en", "LANGUAGE LANG_ENGLISH, SUBLANG_ENGLISH_US", UserLanguage::kEnglish},
    {"de", "LANGUAGE LANG_GERMAN, SUBLANG_GERMAN", UserLanguage::kGerman},
    {"fr", "LANGUAGE LANG_FRENCH, SUBLANG_FRENCH", UserLanguage::kFrench},
};

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A line of C++ without its // comment, if any: the text up to the first // outside a string literal.
std::string WithoutComment(const std::string& line) {
  bool quoted = false;
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    if (quoted && line[i] == '\\') {
      ++i;
    } else if (line[i] == '"') {
      quoted = !quoted;
    } else if (!quoted && line[i] == '/' && line[i + 1] == '/') {
      return line.substr(0, i);
    }
  }
  return line;
}

// Every text the code names (its name in quotes before _text, outside comments), with the first place
// that names it (file:line).
std::map<std::string, std::string> NamedTexts() {
  const std::regex named(R"re("(IDS_\w+)"_text)re");
  std::map<std::string, std::string> names;
  for (const char* folder : {"src", "tests", "fuzz", "bench"}) {
    for (const fs::directory_entry& entry :
         fs::recursive_directory_iterator(fs::path(KWC2HX_SOURCE_DIR) / folder)) {
      const fs::path& path = entry.path();
      if (path.extension() != ".cpp" && path.extension() != ".h") continue;
      std::ifstream in(path);
      int number = 0;
      for (std::string line; std::getline(in, line);) {
        ++number;
        line = WithoutComment(line);
        for (std::sregex_iterator it(line.begin(), line.end(), named), end; it != end; ++it) {
          const std::string place =
              fs::relative(path, KWC2HX_SOURCE_DIR).generic_string() + ":" + std::to_string(number);
          names.emplace((*it)[1], place);
        }
      }
    }
  }
  return names;
}

// A language's texts by id name, as the build compiled them in from its string table.
std::map<std::string, std::string> Table(UserLanguage language) {
  std::map<std::string, std::string> table;
  for (const kwc2hx::TableText& entry : kwc2hx::CompiledTable()) {
    if (entry.language == language) table[std::string(entry.name)] = std::string(entry.text);
  }
  return table;
}

// The placeholders %1 ... %9 a text holds, in order of number, each as often as it is used.
std::vector<std::string> Placeholders(const std::string& text) {
  const std::regex placeholder("%[1-9]");
  std::vector<std::string> found;
  for (std::sregex_iterator it(text.begin(), text.end(), placeholder), end; it != end; ++it)
    found.push_back(it->str());
  std::sort(found.begin(), found.end());
  return found;
}

// The controls of dialog `id`'s template in a file, as "KIND ID" in their order.
std::vector<std::string> Controls(const std::string& file, const std::string& id) {
  const std::string text = Contents(kResources / file);
  const std::size_t start = text.find(id + " DIALOG");
  if (start == std::string::npos) return {};
  const std::size_t begin = text.find("\nBEGIN", start);
  const std::size_t end = text.find("\nEND", begin);
  std::istringstream body(text.substr(begin + 6, end - begin - 6));
  const std::regex control(R"re(^\s*(\w+)\s+(?:"(?:[^"]|"")*",\s*)?(\w+))re");
  std::vector<std::string> controls;
  std::smatch match;
  for (std::string line; std::getline(body, line);) {
    if (std::regex_search(line, match, control)) controls.push_back(match[1].str() + " " + match[2].str());
  }
  return controls;
}

bool IsUtf8(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t length = c < 0x80           ? 1
                               : (c >> 5) == 0x6  ? 2
                               : (c >> 4) == 0xE  ? 3
                               : (c >> 3) == 0x1E ? 4
                                                  : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

// A name in the code that a table lacks compiles but shows nothing: every one the code names is in every
// language, with the English text's placeholders.
TEST(LanguageTables, EveryLanguageHasEveryTextWithTheSamePlaceholders) {
  const std::map<std::string, std::string> named = NamedTexts();
  ASSERT_GT(named.size(), 100u);
  const std::map<std::string, std::string> english = Table(UserLanguage::kEnglish);
  for (const Language& language : kLanguages) {
    SCOPED_TRACE(language.code);
    const std::map<std::string, std::string> table = Table(language.language);
    for (const auto& [id, place] : named) {
      const auto text = table.find(id);
      ASSERT_NE(text, table.end()) << id << " (" << place << ") is missing";
      EXPECT_FALSE(text->second.empty()) << id;
      EXPECT_EQ(Placeholders(text->second), Placeholders(english.at(id))) << id << ": " << text->second;
    }
    // The build refuses a name given twice in a table; its lines are all there.
    std::size_t lines = 0;
    for (const kwc2hx::TableText& entry : kwc2hx::CompiledTable())
      lines += entry.language == language.language;
    EXPECT_EQ(lines, table.size()) << "a name given twice";
  }
}

// A text no code names any longer is a translation kept up for nothing.
TEST(LanguageTables, EveryTextIsNamedByTheCode) {
  const std::map<std::string, std::string> named = NamedTexts();
  for (const auto& [id, text] : Table(UserLanguage::kEnglish))
    EXPECT_TRUE(named.contains(id)) << id << " is named nowhere: " << text;
}

// French sets a no-break space before : ; ? and !, so that a box or a wrapped help never begins a line
// with one of them; a plain space there is a slip of whoever wrote the text.
TEST(LanguageTables, FrenchPunctuationKeepsItsNoBreakSpace) {
  for (const auto& [id, text] : Table(UserLanguage::kFrench)) {
    for (const char mark : {':', ';', '?', '!'}) {
      EXPECT_EQ(text.find(std::string(" ") + mark), std::string::npos) << id << ": " << text;
    }
  }
}

int Count(const std::string& text, const std::string& what) {
  int count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

// The files of each language: each is read in UTF-8, stands under its own language alone and is
// included by kwc2hx.rc, without which its texts would be missing from the module.
TEST(LanguageTables, EachFileIsUtf8UnderItsOwnLanguageAndIncluded) {
  const std::string main = Contents(kResources / "kwc2hx.rc");
  for (const Language& language : kLanguages) {
    for (const std::string kind : {"strings_", "dialogs_"}) {
      // The English dialogs are those of kwc2hx.rc.
      if (kind == "dialogs_" && std::string(language.code) == "en") continue;
      const std::string name = kind + language.code + ".rc";
      SCOPED_TRACE(name);
      const bool strings = kind == std::string("strings_");
      const std::string text = Contents((strings ? kTexts : kResources) / name);
      ASSERT_FALSE(text.empty());
      // Without the pragma the resource compiler reads the bytes in the system's code page.
      EXPECT_NE(text.find("#pragma code_page(65001)"), std::string::npos);
      EXPECT_TRUE(IsUtf8(text));
      EXPECT_NE(text.find(language.languageLine), std::string::npos);
      EXPECT_EQ(Count(text, "LANGUAGE "), 1);
      EXPECT_EQ(Count(main, "#include \"" + std::string(strings ? "texts/" : "") + name + "\""), 1);
    }
  }
}

// A resource marked neutral would be found before the chosen language's by the system's own lookup.
TEST(LanguageTables, NoResourceIsLanguageNeutral) {
  for (const fs::path& folder : {kResources, kTexts}) {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
      if (entry.path().extension() != ".rc") continue;
      EXPECT_EQ(Contents(entry.path()).find("LANG_NEUTRAL"), std::string::npos) << entry.path().filename();
    }
  }
}

// The English texts the plug-in has always shown stay exactly so, the double blank too.
TEST(LanguageTables, EnglishKeepsTheOriginalTexts) {
  struct Case {
    const char* id;
    const char* text;
  };
  const Case cases[] = {
      {"IDS_FAILED_TO_GET_DIRECTORY", "Failed to get the directory!"},
      {"IDS_DOES_NOT_EXIST_CREATE", "%1 does not exist.  Create it?"},
      {"IDS_CANNOT_CONTINUE", "The plugin cannot continue."},
      {"IDS_INVALID_FILE_FORMAT", "Invalid File Format!"},
      {"IDS_SELECT_OUTPUT_DIRECTORY", "Select Output Directory"},
      {"IDS_PROCESSING", "Processing..."},
      {"IDS_DIALOG_NOT_OPENED", "the dialog \"Output Information\" could not be opened (system error %1)"},
  };
  const std::map<std::string, std::string> english = Table(UserLanguage::kEnglish);
  for (const Case& c : cases) EXPECT_EQ(english.at(c.id), c.text) << c.id;
  // The command line on Windows shows the English texts as they are compiled in, in any code page:
  // they must be plain ASCII.
  for (const auto& [id, text] : english) {
    for (const char c : text) EXPECT_LT(static_cast<unsigned char>(c), 0x80) << id << ": " << text;
  }
}

// The code finds the controls by their ids in whichever language's template it shows: each one has the
// English template's controls, of the same kinds, in the same (tab) order.
TEST(LanguageTables, EveryDialogHasTheEnglishControls) {
  for (const std::string dialog : {"IDD_OUTPUT_INFORMATION", "IDD_PROCESSING"}) {
    const std::vector<std::string> english = Controls("kwc2hx.rc", dialog);
    ASSERT_FALSE(english.empty()) << dialog;
    for (const std::string file : {"dialogs_de.rc", "dialogs_fr.rc"})
      EXPECT_EQ(Controls(file, dialog), english) << dialog << " in " << file;
  }
}

}  // namespace
