#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shell/ShellFixture.h"
#include "support/FileContents.h"

namespace kwc2hx::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

struct HostRun {
  int exitCode = -1;
  std::string screen;  // what the module printed on standard output
  std::string notes;   // what the host and the module printed on standard error
};

// kwc2hx-host run in `folder`'s root with `args`, `typed` as its terminal's input, `environment` (NAME=VALUE
// words) set for it, the temporary directory the folder's "tmp".
HostRun RunHost(const HostFolder& folder, const std::vector<std::string>& args, const std::string& typed,
                const std::string& environment = "") {
  const std::filesystem::path root = folder.Root();
  std::filesystem::create_directories(root / "tmp");
  { std::ofstream(root / "typed.txt", std::ios::binary) << typed; }
  std::string command = "cd ";
  command.append(Quoted(root.string())).append(" && env -u KWFORGE_APPLICATIONPATH TMPDIR=");
  command.append(Quoted((root / "tmp").string())).append(" ").append(environment).append(" ");
  command.append(Quoted(KWC2HX_HOST_PROGRAM));
  for (const std::string& arg : args) command.append(" ").append(Quoted(arg));
  command += " <typed.txt >screen.txt 2>notes.txt";
  const int status = std::system(command.c_str());
  HostRun run;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.screen = ReadWholeFile(root / "screen.txt");
  run.notes = ReadWholeFile(root / "notes.txt");
  return run;
}

std::vector<std::string> NamesIn(const std::filesystem::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

const std::vector<std::string> kTwoSquares = {"Part_1.hxc", "Part_1_0.hxp", "Part_2.hxc", "Part_2_0.hxp",
                                              "Plane.hxa"};

// The design named with --design is where the module looks for it while the call runs, and the folder
// that held it is gone afterwards; the module found beside the program in the build tree.
TEST(HostTest, HandsTheNamedDesignToTheModule) {
  HostFolder folder;
  const std::filesystem::path design = folder.Root() / "my design.kwc";
  const std::vector<std::byte> bytes = ExchangeFileOf(SquaresDesign(2));
  std::ofstream(design, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

  const HostRun run =
      RunHost(folder, {"--design", design.string()}, "Plane\nP51\n" + folder.Output().string() + "\n\n");

  ASSERT_EQ(run.exitCode, 0) << run.notes << run.screen;
  EXPECT_THAT(run.notes,
              HasSubstr("kwc2hx-host: the module reads the design from " + design.string() + "\n"));
  EXPECT_THAT(run.notes, HasSubstr("kwc2hx-host: ExecutePlugin returned 2\n"));
  EXPECT_THAT(run.screen, HasSubstr("Output Information\n"));
  EXPECT_EQ(NamesIn(folder.Output()), kTwoSquares);
  EXPECT_TRUE(NamesIn(folder.Root() / "tmp").empty());
}

// Without --design the module looks where the design application would have left the design: in the
// folder KWFORGE_APPLICATIONPATH names, or under the current directory.
TEST(HostTest, WithoutADesignTheModuleLooksWhereTheApplicationPutsIt) {
  struct Case {
    const char* what;
    bool applicationPath;  // KWFORGE_APPLICATIONPATH names the host folder
    bool designThere;
    const char* note;
  };
  const Case cases[] = {
      {"the application's folder", true, true, "the module reads the design from "},
      {"the current directory, empty", false, false, "there is no design at "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HostFolder folder;
    if (c.designThere) folder.PutExchangeFile(ExchangeFileOf(SquaresDesign(2)));
    const std::string environment =
        c.applicationPath ? "KWFORGE_APPLICATIONPATH=" + Quoted(folder.ApplicationPath()) : "";
    const std::string exchange =
        ((c.applicationPath ? folder.Root() / "host" : folder.Root()) / "PlugIns" / "kwplugin.kwc").string();

    const HostRun run = RunHost(folder, {KWC2HX_PLUGIN_MODULE},
                                "Plane\nP51\n" + folder.Output().string() + "\n\n", environment);

    ASSERT_EQ(run.exitCode, 0) << run.notes << run.screen;
    std::string note = c.note;
    note += exchange;
    EXPECT_THAT(run.notes, HasSubstr(note));
    EXPECT_THAT(run.notes, HasSubstr("ExecutePlugin returned 2\n"));
    const std::vector<std::string> written =
        c.designThere ? kTwoSquares : std::vector<std::string>{"Plane.hxa"};
    EXPECT_EQ(NamesIn(folder.Output()), written);
  }
}

// What is no plug-in module, or no design, is said before anything is called; the module's own end of
// the input is a cancelled dialog, which still returns 2.
TEST(HostTest, SaysWhatItCannotLoadOrHandOver) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string notes;
  };
  const std::string returns7 = KWC2HX_MODULE_RETURNING_7;
  const std::string withoutEntry = KWC2HX_MODULE_WITHOUT_ENTRY;
  const Case cases[] = {
      {{"no-such-module.so"},
       1,
       "kwc2hx-host: error: cannot load the module no-such-module.so: ./no-such-module.so: cannot open "
       "shared "
       "object file"},
      // A bare name is a file here, never a library the system's path would find.
      {{"libc.so.6"}, 1, "kwc2hx-host: error: cannot load the module libc.so.6: ./libc.so.6: "},
      {{withoutEntry},
       1,
       std::string("kwc2hx-host: error: ")
           .append(withoutEntry)
           .append(" is no plug-in module: it has no ExecutePlugin\n")},
      {{returns7}, 1, "kwc2hx-host: ExecutePlugin returned 7, where a plug-in returns 2\n"},
      {{"--design", "missing.kwc"},
       1,
       "kwc2hx-host: error: cannot use missing.kwc as the design: No such file or directory\n"},
      {{"--design", "."}, 1, "kwc2hx-host: error: cannot use . as the design: it is no plain file\n"},
      {{"--bogus"}, 2, "kwc2hx-host: error: "},
      {{KWC2HX_PLUGIN_MODULE}, 0, "kwc2hx-host: ExecutePlugin returned 2\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    HostFolder folder;
    const HostRun run = RunHost(folder, c.args, "");
    EXPECT_EQ(run.exitCode, c.exitCode) << run.notes;
    EXPECT_THAT(run.notes, HasSubstr(c.notes));
    if (c.exitCode != 0) {
      EXPECT_THAT(run.notes, Not(HasSubstr("returned 2")));
    }
    EXPECT_TRUE(NamesIn(folder.Output()).empty());
    EXPECT_TRUE(NamesIn(folder.Root() / "tmp").empty());
  }
}

}  // namespace
}  // namespace kwc2hx::test
