// The folders under src/ are layers: a file may include from its own folder and the ones below it,
// never from one above. A new folder must be given its place here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Lowest first.
const std::map<std::string, int> kLayers = {
    {"exchange", 0}, {"design", 1}, {"files", 2}, {"writer", 3},
    {"preview", 4},  {"export", 4}, {"shell", 5}, {"cli", 6},
};

TEST(Layers, NoFileIncludesFromAHigherFolder) {
  const fs::path source = fs::path(KWC2HX_SOURCE_DIR) / "src";
  const std::regex include(R"(^\s*#\s*include\s*"([^/"]+)/[^"]*")");
  std::vector<std::string> breaches;
  int filesRead = 0;
  for (const auto& entry : fs::recursive_directory_iterator(source)) {
    if (!entry.is_regular_file()) continue;
    const std::string extension = entry.path().extension().string();
    if (extension != ".h" && extension != ".cpp" && extension != ".rc") continue;
    const std::string relative = fs::relative(entry.path(), source).generic_string();
    const std::string folder = relative.substr(0, relative.find('/'));
    const auto own = kLayers.find(folder);
    ASSERT_NE(own, kLayers.end()) << relative << " lies in a folder that has no layer";
    ++filesRead;
    std::ifstream file(entry.path());
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
      std::smatch match;
      if (!std::regex_search(line, match, include)) continue;
      const auto included = kLayers.find(match[1].str());
      if (included == kLayers.end()) continue;  // a folder of its own layer, e.g. shell/resources
      if (included->second > own->second)
        breaches.push_back(relative + ":" + std::to_string(number) + ": " + line);
    }
  }
  EXPECT_GT(filesRead, 20);
  EXPECT_TRUE(breaches.empty()) << "includes from a higher folder:\n"
                                << [&] {
                                     std::string text;
                                     for (const std::string& breach : breaches) text += breach + "\n";
                                     return text;
                                   }();
}

}  // namespace
