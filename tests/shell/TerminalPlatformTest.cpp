#include "shell/TerminalPlatform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "shell/ShellFixture.h"

namespace kwc2hx::test {
namespace {

// A terminal whose keyboard is `typed` and whose screen is kept for the test to read.
class Terminal {
 public:
  explicit Terminal(const std::string& typed) : typed_(typed) {
    // The stream reads from the buffer of typed_ without copying it, so the string must stay
    // unchanged until the stream is closed.
    input_ = fmemopen(typed_.data(), typed_.size(), "r");
    output_ = open_memstream(&screen_, &screenSize_);
    platform_ = std::make_unique<TerminalPlatform>(input_, output_);
  }
  ~Terminal() {
    // The platform was given both streams, so it goes before they are closed. The screen buffer is
    // freed last, because closing the memory stream still flushes into it and leaves its release
    // to the caller.
    platform_.reset();
    std::fclose(input_);
    std::fclose(output_);
    std::free(screen_);
  }
  // A copy would share the streams, and these keep pointers to this object's typed text, screen_
  // and screenSize_.
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  TerminalPlatform& platform() { return *platform_; }
  std::string Screen() {
    // open_memstream brings screen_ and screenSize_ up to date only on a flush or close; without
    // this the text read could be stale or the pointer still null.
    std::fflush(output_);
    return std::string(screen_, screenSize_);
  }

 private:
  std::string typed_;
  std::FILE* input_;
  std::FILE* output_;
  char* screen_ = nullptr;
  std::size_t screenSize_ = 0;
  std::unique_ptr<TerminalPlatform> platform_;
};

// A check that takes everything.
const DialogCheck kTakeAll = [](const DialogTexts&) { return std::optional<DialogProblem>(); };

TEST(TerminalPlatformTest, TheDialogAsksForTheThreeTextsWithItsLabels) {
  // The first line ends in CR LF, and the CR must not end up in the project name. The empty last
  // line takes the default answer, OK.
  Terminal terminal("Plane\r\nP51 Mustang\n/tmp/out\n\n");

  const std::optional<DialogTexts> texts =
      terminal.platform().AskOutputSettings("Design: 9 parts, 294 polygons", "", kTakeAll);

  ASSERT_TRUE(texts);
  EXPECT_EQ(texts->projectName, "Plane");
  EXPECT_EQ(texts->aircraftName, "P51 Mustang");
  EXPECT_EQ(texts->outputDirectory, "/tmp/out");
  EXPECT_EQ(terminal.Screen(),
            "Output Information\n"
            "Design: 9 parts, 294 polygons\n"
            "WARNING: If this project exists, it will be overwritten!\n"
            "Hangarix project filename (without \".hxa\" extension): "
            "Aircraft name (i.e. P51 Mustang): "
            "Output directory: "
            "OK or Cancel? [OK] ");
}

// The directory is taken as a shell takes it: "~" and "~/" are the home folder, nothing else changes.
TEST(TerminalPlatformTest, ATildeInTheDirectoryIsTheHomeFolder) {
  const char* old = std::getenv("HOME");
  const std::string kept = old != nullptr ? old : "";
  ::setenv("HOME", "/home/pilot", 1);
  const struct {
    const char* typed;
    const char* taken;
  } cases[] = {
      {"~", "/home/pilot"}, {"~/out", "/home/pilot/out"}, {"~pilot/out", "~pilot/out"}, {"a~/b", "a~/b"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Terminal terminal(std::string("P\nA\n") + c.typed + "\n\n");
    const std::optional<DialogTexts> texts = terminal.platform().AskOutputSettings("", "", kTakeAll);
    ASSERT_TRUE(texts);
    EXPECT_EQ(texts->outputDirectory, c.taken);
  }
  if (old != nullptr) {
    ::setenv("HOME", kept.c_str(), 1);
  } else {
    ::unsetenv("HOME");
  }
}

TEST(TerminalPlatformTest, TheDialogEndsWithOkOrCancel) {
  struct Case {
    const char* typed;
    bool confirmed;
  };
  // Answers count in either case and by first letter or whole word. The third row stops right at
  // the closing question: the end of the input cancels there, although an empty line would mean
  // OK.
  const Case cases[] = {
      {"", false},                         // the input ends at once
      {"Plane\nP51", false},               // ends within the dialog
      {"a\nb\nc\n", false},                // ends at the last question
      {"a\nb\nc\nc\n", false},             //
      {"a\nb\nc\nwhat\nCancel\n", false},  // asked again after an unknown answer
      {"a\nb\nc\nok\n", true},             //
      {"\n\n\nO\n", true},                 // empty texts are accepted
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Terminal terminal(c.typed);
    EXPECT_EQ(terminal.platform().AskOutputSettings("", "", kTakeAll).has_value(), c.confirmed);
  }
}

// A refusal is printed and only the field at fault is asked again, the others kept as typed; the end
// of the input there cancels.
TEST(TerminalPlatformTest, ARefusedFieldIsAskedAgainAlone) {
  struct Case {
    const char* typed;
    DialogField refused;
    std::optional<DialogTexts> taken;
    const char* asked;  // the prompt after the refusal
  };
  // In the first row "CON" is refused after the empty line says OK, then "Plane" replaces it and a
  // second empty line confirms again. The last row shows that this second question can still
  // cancel.
  const Case cases[] = {
      {"CON\nP\n/out\n\nPlane\n\n", DialogField::kProjectName, DialogTexts{"Plane", "P", "/out"},
       "Hangarix project filename (without \".hxa\" extension): "},
      {"a\nbad\n/out\nok\nP51\nok\n", DialogField::kAircraftName, DialogTexts{"a", "P51", "/out"},
       "Aircraft name (i.e. P51 Mustang): "},
      {"a\nb\n/bad\n\n/good\n\n", DialogField::kOutputDirectory, DialogTexts{"a", "b", "/good"},
       "Output directory: "},
      {"a\nb\n/bad\n\n", DialogField::kOutputDirectory, std::nullopt, "Output directory: "},
      {"a\nb\n/bad\n\n/bad\ncancel\n", DialogField::kOutputDirectory, std::nullopt, "Output directory: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Terminal terminal(c.typed);
    int checks = 0;
    const DialogCheck refuseFirst = [&](const DialogTexts&) -> std::optional<DialogProblem> {
      // Only the first check refuses. The last row types "/bad" again and passes the field, so its
      // missing result comes from the typed "cancel" and not from another refusal.
      if (++checks > 1) return std::nullopt;
      return DialogProblem{c.refused, "refused."};
    };

    const std::optional<DialogTexts> texts = terminal.platform().AskOutputSettings("", "", refuseFirst);

    // Stops the test on a mismatch, so c.taken surely holds a value wherever it is dereferenced
    // below.
    ASSERT_EQ(texts.has_value(), c.taken.has_value());
    if (texts) {
      EXPECT_EQ(texts->projectName, c.taken->projectName);
      EXPECT_EQ(texts->aircraftName, c.taken->aircraftName);
      EXPECT_EQ(texts->outputDirectory, c.taken->outputDirectory);
    }
    const std::string screen = terminal.Screen();
    const std::size_t refusal = screen.find("OK or Cancel? [OK] refused.\n");
    ASSERT_NE(refusal, std::string::npos) << screen;
    // The text searched for is 28 characters long: 19 for the question and 9 for "refused." with
    // its newline. Searching backwards from position 0 can match only there, which makes this a
    // test that the rest starts with the expected prompt.
    EXPECT_EQ(screen.substr(refusal + 28).rfind(c.asked, 0), 0u) << screen;
  }
}

TEST(TerminalPlatformTest, QuestionsTakeYesOrNoAndTheEndOfInputIsNo) {
  struct Case {
    const char* typed;
    bool yes;
    int asked;
  };
  // Unlike the dialog's closing question, this one has no default: "maybe" and the empty line are
  // each asked again, so "y" answers the third prompt.
  const Case cases[] = {{"y\n", true, 1}, {"YES\n", true, 1}, {"n\n", false, 1},
                        {"no", false, 1}, {"", false, 1},     {"maybe\n\ny\n", true, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Terminal terminal(c.typed);
    EXPECT_EQ(terminal.platform().AskYesNo("/x/ does not exist.  Create it?"), c.yes);
    const std::string screen = terminal.Screen();
    int asked = 0;
    // Moving one character past each match keeps find from returning the same prompt forever.
    for (std::size_t at = 0; (at = screen.find("Create it? [y/n] ", at)) != std::string::npos; ++at) ++asked;
    EXPECT_EQ(asked, c.asked);
  }
}

TEST(TerminalPlatformTest, TheApplicationFolderComesFromTheEnvironment) {
  struct Case {
    const char* value;  // nullptr: unset
    const char* path;
  };
  // A '/' is appended without looking at the value's end, hence the doubled one in the last row.
  // An unset or empty variable stays empty, as a lone '/' would name the root directory.
  const Case cases[] = {
      {nullptr, ""}, {"", ""}, {"/opt/kwforge", "/opt/kwforge/"}, {"/opt/kw/", "/opt/kw//"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(unset)");
    if (c.value != nullptr) {
      setenv("KWFORGE_APPLICATIONPATH", c.value, 1);
    } else {
      unsetenv("KWFORGE_APPLICATIONPATH");
    }
    Terminal terminal("");
    EXPECT_EQ(terminal.platform().GetApplicationPath(), c.path);
  }
  // The environment belongs to the whole process, so the last row's value would otherwise reach
  // tests that run later.
  unsetenv("KWFORGE_APPLICATIONPATH");
}

TEST(TerminalPlatformTest, DirectoriesAreTestedInPlaceAndCreatedWithTheirParents) {
  HostFolder folder;
  Terminal terminal("");
  TerminalPlatform& platform = terminal.platform();
  // The current directory is kept to show that testing for a directory does not change into it.
  const auto before = std::filesystem::current_path();
  const std::string out = folder.Output().string();
  // The inner block below closes the stream at once, so the file is complete on disk before the
  // checks use its path as an obstacle.
  std::filesystem::path file = folder.Output() / "file";
  { std::ofstream(file) << "x"; }

  EXPECT_TRUE(platform.DirectoryExists(out + "/"));
  EXPECT_FALSE(platform.DirectoryExists(file.string()));
  EXPECT_FALSE(platform.DirectoryExists(out + "/missing/"));
  EXPECT_EQ(std::filesystem::current_path(), before);

  // Every missing level is made; a file in the way makes nothing and says why.
  EXPECT_EQ(platform.MakeDirectories(out + "/a/b/"), std::nullopt);
  EXPECT_TRUE(platform.DirectoryExists(out + "/a/b"));
  EXPECT_EQ(platform.MakeDirectories(out + "/file/c/"), "Not a directory");
  EXPECT_EQ(platform.MakeDirectories(file.string()), "File exists");
  // A level made before a deeper one fails is taken back.
  EXPECT_EQ(platform.MakeDirectories(out + "/x/" + std::string(300, 'n') + "/"), "File name too long");
  // "x" is a valid name and could be made; only the 300-character level below it is too long. Its
  // absence therefore shows the rollback.
  EXPECT_FALSE(std::filesystem::exists(out + "/x"));
}

TEST(TerminalPlatformTest, ARelativePathGoesUnderTheCurrentDirectory) {
  Terminal terminal("");
  const std::string current = std::filesystem::current_path().string();

  // The path is joined as typed, with its space kept and no need for the directory to exist.
  EXPECT_EQ(terminal.platform().AbsolutePath("out/a b"), current + "/out/a b");
  EXPECT_EQ(terminal.platform().AbsolutePath("/abs/out"), "/abs/out");
}

TEST(TerminalPlatformTest, ProgressOffATerminalIsOneFinalLine) {
  Terminal terminal("");
  ProgressDisplay& progress = terminal.platform().Progress();

  progress.Open();
  progress.SetRange(3);
  // Four steps on a range of 3 must still end at 3/3, not 4/3.
  for (int i = 0; i < 4; ++i) progress.Step();  // one too many stays full
  progress.Close();
  progress.Close();

  // The memory stream is no terminal, so no intermediate drawings or carriage returns appear, and
  // the second Close adds no second line.
  EXPECT_EQ(terminal.Screen(), "Processing... [##############################] 3/3\n");
}

// The window's last state is a line each, the warnings after it; nothing waits for an answer.
TEST(TerminalPlatformTest, TheEndOfARunIsPrintedWithItsWarningsLast) {
  Terminal terminal("");

  terminal.platform().ShowDone({{"The project was written: /out/Plane.hxa", "2 parts, 5 files written"},
                                "/out/",
                                "The project was written, with these warnings:\n- one"});

  EXPECT_EQ(terminal.Screen(),
            "The project was written: /out/Plane.hxa\n2 parts, 5 files written\n"
            "The project was written, with these warnings:\n- one\n");
}

}  // namespace
}  // namespace kwc2hx::test
