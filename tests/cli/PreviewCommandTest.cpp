/*
 * Runs the preview command in process, through the same command-line parser object, so that
 * failures can be caught as exceptions instead of being read from an exit code. SetUp writes a
 * small exchange file, Run parses a command line against it, and the tests query the resulting SVG
 * with XPath through SvgProbe. The cases cover the picture's size, titles and legend, missing
 * folders, replaced files, unreadable or unwritable paths and wrong options.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/CommandError.h"
#include "cli/Commands.h"
#include "support/DesignBuilder.h"
#include "support/ExchangeEncoder.h"
#include "support/FileContents.h"
#include "support/SvgProbe.h"

namespace kwc2hx::test {
namespace {

constexpr std::uint32_t kRed = 0x000000FF;  // 0x00BBGGRR

// The exchange file holds two triangles, "Wing" and then "Fin". Tests ask for the second part by
// position, so this order matters.
class PreviewCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ =
        std::filesystem::path(::testing::TempDir()) /
        ("preview-command-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an earlier run may have left if it ended before TearDown; the directory's name
    // depends on the test alone and is the same each time.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    SceneSettings scene;
    const std::vector<std::byte> bytes = EncodeExchangeFile(
        scene,
        MakeDocument({PartFromCoordinates("Wing", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}, kRed),
                      PartFromCoordinates("Fin", {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{0, 1, 2}}, kRed)}));
    std::ofstream(Exchange(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Exchange() const { return (dir_ / "kwplugin.kwc").string(); }
  std::string In(const char* name) const { return (dir_ / name).string(); }

  // Parses and runs the command line as main() does; failures come out as exceptions.
  int Run(std::vector<std::string> args) {
    CLI::App app{"kwc2hx", "kwc2hx"};
    app.require_subcommand(1);
    // Starts at a value no test expects, so a 0 shows that the command ran and set it.
    int exitCode = -1;
    AddPreviewCommand(app, exitCode);
    args.insert(args.begin(), "preview");
    // CLI11 takes a vector of arguments last one first, so {"preview", "in", "-o", "out"} has to
    // be passed as {"out", "-o", "in", "preview"}.
    std::reverse(args.begin(), args.end());
    app.parse(args);
    return exitCode;
  }

  std::filesystem::path dir_;
};

TEST_F(PreviewCommand, WritesThePictureOfTheExchangeFile) {
  const std::string out = In("design.svg");
  EXPECT_EQ(Run({Exchange(), "-o", out, "--size", "640"}), 0);
  const std::string svg = ReadWholeFile(out);
  const SvgProbe probe(svg);
  ASSERT_EQ(probe.ParseErrors(), "");
  EXPECT_EQ(probe.Evaluate("/svg:svg/@width"), "640");
  // XPath counts from 1. The parentheses make [2] pick from all parts of the document, not from
  // those under each parent.
  EXPECT_EQ(probe.Evaluate("(//svg:g[@class='part'])[2]/svg:title"), "Fin");
}

TEST_F(PreviewCommand, CreatesAMissingFolderAndTitlesThePicture) {
  const std::string out = In("new/folder/design.svg");
  EXPECT_EQ(Run({Exchange(), "-o", out}), 0);
  std::ifstream file(out, std::ios::binary);
  const std::string svg((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // Without --title the picture carries the exchange file's name, without its folder.
  EXPECT_EQ(SvgProbe(svg).Evaluate("//svg:text[@id='title']"), "kwplugin.kwc");
  EXPECT_EQ(Run({Exchange(), "-o", out, "--title", "Trainer <T-1>"}), 0);
  std::ifstream titled(out, std::ios::binary);
  const std::string again((std::istreambuf_iterator<char>(titled)), std::istreambuf_iterator<char>());
  // The angle brackets must be escaped in the SVG for the probe to give the title back unchanged.
  EXPECT_EQ(SvgProbe(again).Evaluate("//svg:text[@id='title']"), "Trainer <T-1>");
  EXPECT_EQ(SvgProbe(again).Evaluate("(//svg:g[@id='legend']/svg:text)[2]"), "Fin");
}

TEST_F(PreviewCommand, ReplacesAnExistingPicture) {
  const std::string out = In("design.svg");
  // Long old content, so that a shorter picture written over it without truncating would leave a
  // tail of x's, which the search for eleven in a row finds.
  std::ofstream(out) << std::string(100000, 'x');
  EXPECT_EQ(Run({Exchange(), "-o", out}), 0);
  const std::string svg = ReadWholeFile(out);
  EXPECT_EQ(svg.find('x' + std::string(10, 'x')), std::string::npos);
  EXPECT_EQ(SvgProbe(svg).ParseErrors(), "");
}

TEST_F(PreviewCommand, FailuresNameTheFile) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const std::string missing = In("missing.kwc");
  const Case cases[] = {
      {{missing, "-o", In("a.svg")}, "cannot open " + missing},
      {{Exchange(), "-o", dir_.string()}, "cannot write " + dir_.string() + ": "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      Run(c.args);
      ADD_FAILURE() << "no error";
    } catch (const CommandError& e) {
      // Searching backwards from position 0 can only match at the start, so this tests for a
      // prefix; what follows it is left open.
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
  }
  EXPECT_FALSE(std::filesystem::exists(In("a.svg")));
}

TEST_F(PreviewCommand, RejectsAWrongCommandLine) {
  const std::vector<std::string> cases[] = {
      {Exchange()},                                     // no picture named
      {Exchange(), "-o", In("a.svg"), "--size", "10"},  // too narrow to read
      {Exchange(), "-o", In("a.svg"), "--size", "100000"},
      {Exchange(), "-o", In("a.svg"), "--size", "wide"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(args.back());
    // The parser itself must refuse these, so the type is CLI::ParseError and not the CommandError
    // of a command that fails while running.
    EXPECT_THROW(Run(args), CLI::ParseError);
  }
  EXPECT_FALSE(std::filesystem::exists(In("a.svg")));
}

}  // namespace
}  // namespace kwc2hx::test
