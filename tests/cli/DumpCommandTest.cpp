/*
 * Checks what the command-line program prints and which exit code it returns for `dump`, for wrong
 * command lines, and for help and version requests. Each test starts the program through Kwc2hx
 * and looks at its exit code, stdout and stderr. The sample design is built in memory and serves
 * as the reference twice: encoded, for the committed sample file, and as JSON and single fields,
 * for the dump of that file. Broken inputs are first written into the fixture's own directory,
 * then run through one table of expected results.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/ModelJson.h"
#include "cli/ProgramRun.h"
#include "kwc2hx_version.h"
#include "support/ExchangeEncoder.h"
#include "support/FileContents.h"
#include "support/SampleAircraft.h"

namespace kwc2hx {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::StartsWith;

const fs::path kSample = fs::path(KWC2HX_SOURCE_DIR) / "examples/sample-aircraft.kwc";

using Result = test::ProgramResult;

class DumpCommandTest : public test::ProgramTest {
 protected:
  DumpCommandTest() : ProgramTest("dump") {}

  // The temporary stream is closed at the end of its statement, so the file is complete before the
  // program is started on the returned path. Binary mode keeps bytes such as "\r\n" as given, and
  // an empty vector gives a file of length zero.
  fs::path Write(const std::string& name, const std::vector<std::byte>& bytes) const {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }
};

// The committed sample is what its generator writes today, and reads back as that design.
TEST_F(DumpCommandTest, TheSampleDumpsAsTheDesignThatGeneratedIt) {
  const SceneSettings scene = test::SampleAircraftScene();
  const DesignDocument design = test::SampleAircraft();
  const std::vector<std::byte> encoded = test::EncodeExchangeFile(scene, design);
  const std::string committed = test::ReadWholeFile(kSample);
  // Compared inside ASSERT_TRUE so that a mismatch prints the message below and not two long
  // binary strings.
  ASSERT_TRUE(committed == std::string(reinterpret_cast<const char*>(encoded.data()), encoded.size()))
      << "examples/sample-aircraft.kwc is not what tools/make-sample writes";

  const Result result = Kwc2hx({"dump", kSample.string()});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.err, "");
  // Parsing throws if stdout is not one whole JSON value, so stray text around the dump fails the
  // test as well.
  const nlohmann::json dump = nlohmann::json::parse(result.out);
  // The expected value goes through text and back, so both sides are plain parsed JSON: the key
  // order of ordered_json no longer counts, and numbers have passed through the same kind of
  // printing.
  EXPECT_EQ(dump, nlohmann::json::parse(
                      nlohmann::ordered_json{{"scene", ToJson(scene)}, {"document", ToJson(design)}}.dump()));

  // The values a person looks at, checked against the design itself rather than its JSON.
  EXPECT_EQ(dump["scene"]["formatMajor"], 1);
  EXPECT_EQ(dump["scene"]["formatMinor"], 41);
  const auto& parts = dump["document"]["parts"];
  // This size check, like those for points and polygons below, must be fatal: the loops take their
  // bounds from one side and index the other, so differing counts would read past an end.
  ASSERT_EQ(parts.size(), design.parts.size());
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const DesignPart& part = design.parts[i];
    SCOPED_TRACE(part.name);
    EXPECT_EQ(parts[i]["name"], part.name);
    EXPECT_EQ(parts[i]["color"], part.color);
    // Coordinates are compared exactly, without a tolerance, so the dump has to print enough
    // digits to give back the same value.
    EXPECT_EQ(parts[i]["placement"]["position"]["y"].get<double>(), part.placement.position.y);
    ASSERT_EQ(parts[i]["points"].size(), part.points.size());
    for (std::size_t k = 0; k < part.points.size(); ++k) {
      EXPECT_EQ(parts[i]["points"][k]["x"].get<double>(), part.points[k].x);
      EXPECT_EQ(parts[i]["points"][k]["y"].get<double>(), part.points[k].y);
      EXPECT_EQ(parts[i]["points"][k]["z"].get<double>(), part.points[k].z);
    }
    ASSERT_EQ(parts[i]["polygons"].size(), part.polygons.size());
    for (std::size_t k = 0; k < part.polygons.size(); ++k) {
      EXPECT_EQ(parts[i]["polygons"][k]["vertexIndices"].get<std::vector<std::uint32_t>>(),
                part.polygons[k].vertexIndices);
    }
  }
}

TEST_F(DumpCommandTest, ExitCodesAndMessages) {
  const std::vector<std::byte> sample =
      test::EncodeExchangeFile(test::SampleAircraftScene(), test::SampleAircraft());
  // The encoded sample must stay longer than 5000 bytes. The cut has to fall after the magic, or
  // the file would be refused as no exchange file instead of as one that ends early.
  const fs::path cut = Write("cut.kwc", std::vector<std::byte>(sample.begin(), sample.begin() + 5000));
  const fs::path empty = Write("empty.kwc", {});
  const auto bytesOf = [](std::string_view text) {
    std::vector<std::byte> bytes;
    for (const char c : text) bytes.push_back(static_cast<std::byte>(c));
    return bytes;
  };
  // Files a user hands over by mistake: a short line, a longer text, a picture.
  const fs::path line = Write("line.kwc", bytesOf("x\n"));
  const fs::path text = Write("text.kwc", bytesOf("This is the design I meant to send, as a letter.\n"));
  // The length 16 is given because the literal holds NUL bytes: 8 bytes of signature, 4 of length
  // and 4 of "IHDR". Without it the view would stop at the first NUL, after 8 bytes.
  const fs::path picture =
      Write("picture.kwc", bytesOf(std::string_view("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)));
  test::ExchangeEncoder notExchange;
  // Only the case of the last letter is wrong. The numbers after it are the format numbers the
  // sample has, so the magic alone can be the reason for the refusal.
  notExchange.Text("KWCAd").Int32(1).Int32(41);
  const fs::path wrongMagic = Write("wrong.kwc", notExchange.Bytes());
  const fs::path missing = dir_ / "missing.kwc";

  struct Case {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    std::string err;  // the whole of standard error, or its start when it ends in "..."
  };
  // Exit code 0 is success, 1 an input that cannot be read as an exchange file, and 2 a wrong
  // command line.
  const std::vector<Case> cases = {
      {"the sample", {"dump", kSample.string()}, 0, ""},
      {"a missing file",
       {"dump", missing.string()},
       1,
       "kwc2hx: error: cannot open " + missing.string() + ": No such file or directory\n"},
      {"a directory",
       {"dump", dir_.string()},
       1,
       "kwc2hx: error: cannot open " + dir_.string() + ": it is a directory, not a file\n"},
      {"a wrong magic",
       {"dump", wrongMagic.string()},
       1,
       "kwc2hx: error: " + wrongMagic.string() +
           " is not an exchange file: it does not begin with \"KWCAD\"\n"},
      // However short, what does not begin with the magic is no exchange file; "ends early" is said only of
      // an exchange file cut short.
      {"an empty file",
       {"dump", empty.string()},
       1,
       "kwc2hx: error: " + empty.string() + " is not an exchange file: it does not begin with \"KWCAD\"\n"},
      {"a short line",
       {"dump", line.string()},
       1,
       "kwc2hx: error: " + line.string() + " is not an exchange file: it does not begin with \"KWCAD\"\n"},
      {"a text",
       {"dump", text.string()},
       1,
       "kwc2hx: error: " + text.string() + " is not an exchange file: it does not begin with \"KWCAD\"\n"},
      {"a picture",
       {"dump", picture.string()},
       1,
       "kwc2hx: error: " + picture.string() + " is not an exchange file: it does not begin with \"KWCAD\"\n"},
      {"a cut file",
       {"dump", cut.string()},
       1,
       "kwc2hx: error: " + cut.string() + ": the exchange file ends early at byte ..."},
      {"no command", {}, 2, "..."},
      {"an unknown command", {"frobnicate"}, 2, "..."},
      {"dump without a file", {"dump"}, 2, "..."},
      {"dump with two files", {"dump", kSample.string(), kSample.string()}, 2, "..."},
      {"an unknown option", {"dump", "--frobnicate", kSample.string()}, 2, "..."},
      {"--help", {"--help"}, 0, ""},
      {"dump --help", {"dump", "--help"}, 0, ""},
      {"--version", {"--version"}, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Result result = Kwc2hx(c.args);
    EXPECT_EQ(result.exitCode, c.exitCode);
    // A bare "..." leaves an empty prefix, which every text starts with, so the usage errors are
    // held to their exit code only. The cut file keeps its message up to "at byte " and leaves the
    // offset open.
    if (c.err.ends_with("...")) {
      EXPECT_THAT(result.err, StartsWith(c.err.substr(0, c.err.size() - 3)));
    } else {
      EXPECT_EQ(result.err, c.err);
    }
    // The line count matters most for the cut file, whose message is compared only at its start.
    if (c.exitCode == 1) {
      EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << "one line";
      EXPECT_EQ(result.out, "") << "no half-written dump";
    }
  }
}

TEST_F(DumpCommandTest, HelpAndVersionSayWhatTheyShould) {
  // The exit codes of these calls are checked in the table above; here only their stdout counts.
  EXPECT_THAT(Kwc2hx({"--help"}).out, HasSubstr("dump"));
  EXPECT_THAT(Kwc2hx({"dump", "--help"}).out, HasSubstr("EXCHANGE"));
  // The project's version and the commit built, as git names it, or "unknown" outside a checkout.
  EXPECT_EQ(Kwc2hx({"--version"}).out, "kwc2hx " KWC2HX_VERSION " (commit " KWC2HX_COMMIT ")\n");
  // MatchesRegex has to match the whole string, so a longer hash or a suffix after the 12 digits
  // fails.
  EXPECT_THAT(KWC2HX_COMMIT, MatchesRegex("[0-9a-f]{12}|unknown"));
  // A release's number, or a build on the way to it that names the commit it was built from.
  const std::string version = KWC2HX_VERSION;
  const std::string commit = KWC2HX_COMMIT;
  const std::string number = "[0-9]+\\.[0-9]+\\.[0-9]+";
  // Without a known commit only the "~dev+unknown" form passes, not a bare release number. With
  // one, the suffix is optional, but if present it must hold a build count and then "g" with
  // exactly this commit.
  if (commit == "unknown") {
    EXPECT_THAT(version, MatchesRegex(number + "~dev\\+unknown"));
  } else {
    EXPECT_THAT(version, MatchesRegex(number + "(~dev\\.[0-9]+\\+g" + commit + ")?"));
  }
}

}  // namespace
}  // namespace kwc2hx
