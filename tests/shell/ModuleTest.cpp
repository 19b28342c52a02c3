#include <dlfcn.h>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "exchange/Windows1252.h"
#include "shell/Run.h"
#include "shell/ShellFixture.h"
#include "support/ScriptedPlatform.h"
#include "texts/CompiledTexts.h"

namespace kwc2hx::test {
namespace {

using ::testing::HasSubstr;

struct HostRun {
  std::string screen;  // what the module printed, and "returned N" after each call
  int status = -1;     // the host process's exit status; -1 when it did not exit normally
};

// A host process of its own: loads the module with dlopen, calls ExecutePlugin `calls` times with
// `typed` as its standard input, and exits 0 if it is still alive afterwards.
HostRun RunHost(const HostFolder& folder, const std::string& typed, int calls) {
  const std::filesystem::path input = folder.Root() / "typed.txt";
  const std::filesystem::path screen = folder.Root() / "screen.txt";
  { std::ofstream(input, std::ios::binary) << typed; }
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const int in = open(input.c_str(), O_RDONLY);
    const int out = open(screen.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0) _exit(3);
    setenv("KWFORGE_APPLICATIONPATH", folder.ApplicationPath().c_str(), 1);
    void* module = dlopen(KWC2HX_PLUGIN_MODULE, RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      std::printf("dlopen: %s\n", dlerror());
      std::fflush(stdout);
      _exit(4);
    }
    auto* execute = reinterpret_cast<int (*)()>(dlsym(module, "ExecutePlugin"));
    if (execute == nullptr) _exit(5);
    for (int i = 0; i < calls; ++i) {
      const int result = execute();
      std::printf("returned %d\n", result);
      std::fflush(stdout);
    }
    dlclose(module);
    _exit(0);
  }
  HostRun run;
  int status = 0;
  if (waitpid(child, &status, 0) == child && WIFEXITED(status)) run.status = WEXITSTATUS(status);
  run.screen = ReadWholeFile(screen);
  return run;
}

std::map<std::string, std::string> FilesIn(const std::filesystem::path& directory) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    files[entry.path().filename().string()] = ReadWholeFile(entry.path());
  }
  return files;
}

TEST(ModuleTest, ATypicalRunWritesWhatTheRunWritesInProcess) {
  HostFolder folder;
  folder.PutExchangeFile(ExchangeFileOf(SquaresDesign(2)));
  const std::string out = folder.Output().string();

  const HostRun run = RunHost(folder, "Plane\nP51 Mustang\n" + out + "\n\n", 1);

  ASSERT_EQ(run.status, 0) << run.screen;
  EXPECT_THAT(run.screen, HasSubstr("Output directory: OK or Cancel? [OK] Processing... ["));
  EXPECT_THAT(run.screen, HasSubstr("] 5/5\nThe project was written: "));
  EXPECT_THAT(run.screen, HasSubstr("/Plane.hxa\n2 parts, 5 files written\nreturned 2\n"));
  const auto written = FilesIn(folder.Output());
  EXPECT_EQ(written.size(), 5u);  // project, two part files, two polygon files

  // The same run in this process, over the scripted user, into the same directory.
  std::filesystem::remove_all(folder.Output());
  std::filesystem::create_directory(folder.Output());
  ScriptedPlatform user;
  user.applicationPath = folder.ApplicationPath();
  user.Confirm({"Plane", "P51 Mustang", out});
  ModuleState state;
  RunConversion(user, state);
  EXPECT_EQ(written, FilesIn(folder.Output()));
}

// The plug-in on a terminal and kwc2hx convert take the same typed texts to the same files, byte for
// byte: line 1 in Windows-1252 as the rest, the directory absolute with its closing separator.
TEST(ModuleTest, TheTerminalFaceWritesWhatConvertWrites) {
  struct Case {
    const char* directory;  // under the test's folder
    const char* project;
    const char* aircraft;
  };
  const Case cases[] = {
      {"été", "Élève", "Élève"},
      {"plain", "Plane", "P51 \"Mustang\""},
      {"Flügel/über", "Straße", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.directory);
    HostFolder folder;
    folder.PutExchangeFile(ExchangeFileOf(SquaresDesign(2)));
    const std::filesystem::path out = folder.Root() / c.directory;
    std::filesystem::create_directories(out);
    const HostRun run =
        RunHost(folder, std::string(c.project) + "\n" + c.aircraft + "\n" + out.string() + "\n\n", 1);
    ASSERT_EQ(run.status, 0) << run.screen;
    const auto plugin = FilesIn(out);
    ASSERT_EQ(plugin.size(), 5u) << run.screen;

    std::filesystem::remove_all(out);
    std::string command = "'" KWC2HX_PROGRAM "' convert '";
    command += (folder.Root() / "host/PlugIns/kwplugin.kwc").string();
    command += "' --output-dir '" + out.string();
    command += "' --project '" + std::string(c.project);
    command += "' --aircraft '" + std::string(c.aircraft) + "' --quiet";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const auto converted = FilesIn(out);
    EXPECT_EQ(plugin, converted);
    std::string typedLine = "\"";
    typedLine += out.string();
    typedLine += '/';
    typedLine += c.project;
    typedLine += ".hxa\",\"";
    typedLine += c.aircraft;
    typedLine += "\", \"99.0\"\r\n";
    std::string lineOne;
    const std::optional<Message> problem = Utf8ToWindows1252(typedLine, lineOne);
    ASSERT_FALSE(problem) << EnglishText(*problem);
    EXPECT_TRUE(converted.at(std::string(c.project) + ".hxa").starts_with(lineOne));
  }
}

TEST(ModuleTest, TwoCallsInOneLoadEachAskAgain) {
  HostFolder folder;
  const std::string missing = folder.Output().string() + "/new";

  // No to "Create it?" asks for the directory again, and the first call is cancelled there.
  const HostRun run = RunHost(folder, "a\nb\n" + missing + "\n\nn\n\ncancel\nPlane\nP\nx\ncancel\n", 2);

  ASSERT_EQ(run.status, 0) << run.screen;
  EXPECT_THAT(run.screen, HasSubstr("Create it? [y/n] Output directory: OK or Cancel? [OK] returned 2\n"
                                    "Output Information\n"));
  EXPECT_THAT(run.screen, HasSubstr("OK or Cancel? [OK] returned 2\n"));
  EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST(ModuleTest, ADamagedExchangeFileLeavesTheHostAliveAndTold) {
  HostFolder folder;
  std::vector<std::byte> bytes = ExchangeFileOf(SquaresDesign(2));
  bytes.resize(bytes.size() / 2);
  folder.PutExchangeFile(bytes);

  const HostRun run = RunHost(folder, "Plane\nP\n" + folder.Output().string() + "\nok\n", 1);

  EXPECT_EQ(run.status, 0) << run.screen;
  EXPECT_THAT(run.screen, HasSubstr("The design could not be read: the exchange file ends early at byte "));
  EXPECT_THAT(run.screen, HasSubstr("No project was written.\nreturned 2\n"));
}

}  // namespace
}  // namespace kwc2hx::test
