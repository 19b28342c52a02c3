// kwc2hx convert --all-parts, run as the program itself: a design of more than 30 parts written whole.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "cli/ProgramRun.h"
#include "support/DesignBuilder.h"
#include "support/ExchangeEncoder.h"
#include "support/FileContents.h"

namespace kwc2hx {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

class AllParts : public test::ProgramTest {
 protected:
  AllParts() : ProgramTest("all-parts") {}

  // An exchange file of `parts` numbered parts of one polygon each, as the host writes one.
  std::string Exchange(int parts) const {
    const std::vector<std::byte> bytes =
        test::EncodeExchangeFile(SceneSettings{}, test::NumberedParts(parts));
    const std::string path = (dir_ / "design.kwc").string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  std::set<std::string> FilesIn(const fs::path& folder) const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
  }
};

// With the flag, the parts beyond the 30th go into glider-2.hxa with their files, the picture and the
// model show them, and the user hears where they went; without it they are left out, as always.
TEST_F(AllParts, PartsBeyondTheThirtiethGoIntoAFurtherProjectOnlyWhenAsked) {
  struct Case {
    bool allParts;
    const char* summary;
    const char* warning;
  };
  const Case cases[] = {
      {true, "converted 45 parts, 45 polygons: 94 files written, project ",
       "kwc2hx: warning: parts 31 to 45 went into a further project, "},
      {false, "converted 30 parts, 30 polygons: 63 files written, project ",
       "kwc2hx: warning: the design has 45 parts and a Hangarix project holds 30: the last 15 parts were "
       "left "
       "out\n"},
  };
  const std::string exchange = Exchange(45);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.allParts ? "--all-parts" : "without --all-parts");
    const fs::path out = dir_ / (c.allParts ? "whole" : "first");
    std::vector<std::string> args = {"convert",   exchange, "--output-dir", out.string(),
                                     "--project", "glider", "--preview",    "--glb"};
    if (c.allParts) args.push_back("--all-parts");
    const test::ProgramResult result = Kwc2hx(args);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string folder = out.string() + "/";
    EXPECT_THAT(result.out, HasSubstr(std::string(c.summary) + folder + "glider.hxa"));
    EXPECT_THAT(result.err, ::testing::StartsWith(c.warning));

    const std::set<std::string> files = FilesIn(out);
    EXPECT_EQ(files.contains("glider-2.hxa"), c.allParts);
    EXPECT_EQ(files.contains("P44.hxc"), c.allParts);
    EXPECT_EQ(files.size(), c.allParts ? 94u : 63u);
    const std::string svg = test::ReadWholeFile(out / "glider.svg");
    const std::string glb = test::ReadWholeFile(out / "glider.glb");
    EXPECT_EQ(svg.find(">P44<") != std::string::npos, c.allParts);
    EXPECT_EQ(glb.find("\"P44\"") != std::string::npos, c.allParts);
    EXPECT_EQ(svg.find("left out") == std::string::npos, c.allParts);
    if (c.allParts) {
      EXPECT_EQ(result.err, std::string(c.warning) + folder + "glider-2.hxa\n");
      const std::string further = test::ReadWholeFile(out / "glider-2.hxa");
      EXPECT_THAT(further,
                  ::testing::StartsWith("\"" + folder + "glider-2.hxa\",\"glider (2)\", \"99.0\"\r\n"));
      EXPECT_THAT(further, HasSubstr("\r\n15,\"\"\r\n\"P30\",\"\"\r\n"));
    }
  }

  const test::ProgramResult help = Kwc2hx({"convert", "--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_THAT(help.out, HasSubstr("--all-parts"));
}

}  // namespace
}  // namespace kwc2hx
