// The folders under src/ are layers, each with the folders it may include from besides its own. The
// plug-in links nothing that draws pictures or models, so shell/ may not include preview/ or export/. A new
// folder must be given its place here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The writer folder itself is not in the set and need not be: the test lets a folder's includes
// from itself pass before it looks at the set.
const std::set<std::string> kBelowTheWriter = {"texts", "exchange", "design", "files"};
const std::set<std::string> kBelowTheFrontEnds = {"texts", "exchange", "design", "files", "writer"};

// Maps each folder under src/ to the folders it may include from directly. Nothing is inherited:
// design may include exchange, and exchange texts, yet design may include texts only because its
// own set says so too.
const std::map<std::string, std::set<std::string>> kMayInclude = {
    {"texts", {}},
    {"exchange", {"texts"}},
    {"design", {"texts", "exchange"}},
    {"files", {"texts", "exchange"}},
    {"writer", kBelowTheWriter},
    {"preview", kBelowTheFrontEnds},
    {"export", kBelowTheFrontEnds},
    {"conversion", kBelowTheFrontEnds},
    {"shell", {"texts", "exchange", "design", "files", "writer", "conversion"}},
    {"cli", {"texts", "exchange", "design", "files", "writer", "preview", "export", "conversion", "shell"}},
    {"host", {"texts"}},
};

TEST(Layers, NoFileIncludesFromAFolderItMayNot) {
  const fs::path source = fs::path(KWC2HX_SOURCE_DIR) / "src";
  // Captures the first folder of a quoted include: "writer/FileSystem.h" gives writer. Includes in
  // angle brackets, and quoted names without a slash, do not match and so go unchecked.
  const std::regex include(R"(^\s*#\s*include\s*"([^/"]+)/[^"]*")");
  std::vector<std::string> breaches;
  int filesRead = 0;
  for (const auto& entry : fs::recursive_directory_iterator(source)) {
    if (!entry.is_regular_file()) continue;
    const std::string extension = entry.path().extension().string();
    if (extension != ".h" && extension != ".cpp" && extension != ".rc") continue;
    const std::string relative = fs::relative(entry.path(), source).generic_string();
    // For writer/StagingFolder.cpp this is writer. A file directly under src/ has no slash, so its
    // whole name is taken as the folder, and the check below ends the test there.
    const std::string folder = relative.substr(0, relative.find('/'));
    const auto own = kMayInclude.find(folder);
    ASSERT_NE(own, kMayInclude.end()) << relative << " lies in a folder that has no layer";
    ++filesRead;
    std::ifstream file(entry.path());
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
      std::smatch match;
      if (!std::regex_search(line, match, include)) continue;
      const std::string included = match[1].str();
      if (included == folder || !kMayInclude.contains(included))
        continue;  // its own, or e.g. shell/resources
      // Breaches are collected rather than failed one by one, so that a single run lists them all
      // with file and line.
      if (!own->second.contains(included))
        breaches.push_back(relative + ":" + std::to_string(number) + ": " + line);
    }
  }
  // Without this a wrong source path or a filter that lets nothing through would leave breaches
  // empty and the test would pass.
  EXPECT_GT(filesRead, 20);
  EXPECT_TRUE(breaches.empty()) << "includes from a folder it may not include from:\n"
                                << [&] {
                                     std::string text;
                                     for (const std::string& breach : breaches) text += breach + "\n";
                                     return text;
                                   }();
}

}  // namespace
