/*
 * Runs RunConversion from start to end against a scripted user and checks what the user saw, what
 * was written and what the module state keeps. A test puts an exchange file into a temporary host
 * folder, queues the user's answers in the order they will be needed, runs, and compares the
 * platform's transcript. The order under test is: read the design, show the dialog until its texts
 * are taken or it is cancelled, convert behind a progress window, then report. The state outlives
 * a run, so several tests call RunConversion twice or start from settings already in it.
 */
#include "shell/Run.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <new>
#include <stdexcept>

#include "shell/ShellFixture.h"
#include "support/MemoryFileSystem.h"
#include "support/ScriptedPlatform.h"

namespace kwc2hx::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Supplies a host folder on disk, a scripted user who finds it, and an empty module state.
// GoogleTest makes a new fixture for each test but not for each pass of a loop, so looping tests
// make their own platform and state and clean up the folder where it matters.
class RunTest : public ::testing::Test {
 protected:
  // A test that makes its own ScriptedPlatform has to set this path itself if the run is to find
  // the host's exchange file.
  RunTest() { platform.applicationPath = host.ApplicationPath(); }

  // The texts a user types for the usual run: the output directory without its closing '/'.
  DialogTexts Typed(const std::string& directory) const { return {"Plane", "P51 Mustang", directory}; }
  // Has no closing separator, so the expected paths below add the '/' that the run is to supply.
  std::string Out() const { return host.Output().string(); }

  HostFolder host;
  ScriptedPlatform platform;
  ModuleState state;
};

// Fixes the complete transcript of a run without trouble, the order of the progress calls
// included. Each part takes one step for itself and one for its polygon, and the project file
// comes last: 2 + 2 + 1 = 5, the range announced at the start.
TEST_F(RunTest, TypicalRunWritesTheProjectWithoutAQuestion) {
  host.PutExchangeFile(ExchangeFileOf(SquaresDesign(2)));
  platform.Confirm(Typed(Out()));

  // The result is 2 in each test here, also after a cancel or a failure. It says nothing about the
  // outcome, which has to be read from the transcript, the files and the state.
  EXPECT_EQ(RunConversion(platform, state), 2);

  // A step per file: two parts of one polygon each and the project file.
  EXPECT_THAT(platform.transcript,
              ElementsAre("dialog", "progress: open", "progress: range 5", "progress: Part 1 (part 1 of 2)",
                          "progress: step", "progress: step", "progress: Part 2 (part 2 of 2)",
                          "progress: step", "progress: step", "progress: step", "progress: close",
                          "done: The project was written: " + Out() + "/Plane.hxa",
                          "done: 2 parts, 5 files written"));
  EXPECT_THAT(platform.doneFolders, ElementsAre(Out() + "/"));
  // The state keeps the directory in its completed form, with the closing separator, not as it was
  // typed.
  EXPECT_EQ(state.output.outputDirectory, Out() + "/");
  EXPECT_EQ(state.output.projectName, "Plane");
  EXPECT_EQ(state.output.aircraftName, "P51 Mustang");
  EXPECT_TRUE(std::filesystem::exists(host.Output() / "Plane.hxa"));
  EXPECT_EQ(state.scene.formatMinor, 41);
  EXPECT_THAT(platform.createdDirectories, IsEmpty());
  EXPECT_THAT(platform.designLines, ElementsAre("Design: 2 parts, 2 polygons"));
}

// Each case types a directory and reads its completed form back from the question whether to
// create it.
TEST_F(RunTest, TheDirectoryIsMadeWholeWithOneClosingSeparatorAndTheQuestionNamesIt) {
  struct Case {
    std::string typed;
    std::string stored;
  };
  // A separator is added only where none is typed: "out" and "out/" give the same path, while "a
  // b//" keeps both of its own. Blanks go first, then one pair of quotes. For ""/abs"" that leaves
  // "/abs" still in quotes; it begins with a quote and not with '/', so it counts as relative and
  // lands below /cwd.
  const Case cases[] = {
      {"", "/"},  // the root of the current drive, as the dialog has always taken it
      {"  ", "/"},
      {"/abs/out", "/abs/out/"},
      {"out", "/cwd/out/"},
      {"out/", "/cwd/out/"},
      {"a b//", "/cwd/a b//"},
      {" /abs/out \t", "/abs/out/"},  // blanks around a pasted path
      {"\"/abs/out\"", "/abs/out/"},  // a path copied with its quotes
      {" \"a b\" ", "/cwd/a b/"},
      {"\"\"/abs\"\"", "/cwd/\"/abs\"/"},  // one pair of quotes only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ScriptedPlatform user;
    user.currentDirectory = "/cwd";
    // Declares the completed path missing, whatever is on the disk. Without this "/" would exist,
    // no question would be asked and there would be nothing to compare.
    user.missingDirectories.insert(c.stored);
    // After a No the dialog is still open and wants another answer, so the script has to end with
    // a Cancel.
    user.Confirm(Typed(c.typed)).Answer(false).Cancel();
    ModuleState fresh;

    EXPECT_EQ(RunConversion(user, fresh), 2);

    EXPECT_THAT(user.transcript,
                ElementsAre("dialog", "question: " + c.stored + " does not exist.  Create it? -> No",
                            "focus: output directory"));
  }
}

// Each CR and each LF becomes a blank of its own, so the CR LF in the aircraft name leaves two. A
// break let through would split a line of the project file, which the counts at the end would
// show.
TEST_F(RunTest, LineBreaksInTheNamesBecomeBlanks) {
  host.PutExchangeFile(ExchangeFileOf(SquaresDesign(2)));
  platform.Confirm({"Pla\nne", "P51\r\nMustang", Out()});

  EXPECT_EQ(RunConversion(platform, state), 2);

  EXPECT_EQ(state.output.projectName, "Pla ne");
  EXPECT_EQ(state.output.aircraftName, "P51  Mustang");
  // The cleaned name is also the file's name, so opening "Pla ne.hxa" checks that as well.
  const std::string project = ReadWholeFile(host.Output() / "Pla ne.hxa");
  // 53 lines and 10 for each part, each ending in CR LF, with no other line break.
  EXPECT_EQ(std::count(project.begin(), project.end(), '\n'), 53 + 10 * 2);
  EXPECT_EQ(std::count(project.begin(), project.end(), '\r'), 53 + 10 * 2);
}

// Texts the project cannot take are refused on OK with the dialog still open, each told in the dialog's
// words before the directory is looked at, and the user is put back into the field at fault; the last
// settings stay until texts are taken, and the texts then typed are converted.
TEST_F(RunTest, TextsTheProjectCannotTakeAreRefusedInsideTheDialog) {
  struct Case {
    DialogTexts typed;
    const char* shown;
    const char* focus;
    UserLanguage language = UserLanguage::kEnglish;
  };
  // Were the directory looked at before the names, this one would bring up the question whether to
  // create it, and the exact transcript below would not match.
  const std::string missing = Out() + "/missing";
  const Case cases[] = {
      {{"a/b", "P", missing},
       "error: \"a/b\" cannot be a project's file name: it holds '/'.",
       "project filename"},
      {{"CON", "P", missing},
       "error: \"CON\" cannot be a project's file name: Windows keeps that name for a device.",
       "project filename"},
      {{"Mustang.", "P", missing},
       "error: \"Mustang.\" cannot be a project's file name: it ends in a dot.",
       "project filename"},
      {{"中", "P", missing},
       "error: The project filename cannot go into the project: '中' (U+4E2D) is not a Windows-1252 "
       "character.",
       "project filename"},
      {{"Plane", "飛", missing},
       "error: The aircraft name cannot go into the project: '飛' (U+98DB) is not a Windows-1252 "
       "character.",
       "aircraft name"},
      {{"Plane", "P", missing + "/中"},
       "error: The output directory cannot go into the project: '中' (U+4E2D) is not a Windows-1252 "
       "character.",
       "output directory"},
      // Said in the user's language, the reason too.
      {{"a/b", "P", missing},
       "error: „a/b“ kann nicht der Dateiname eines Projekts sein: Er enthält „/“.",
       "project filename",
       UserLanguage::kGerman},
      {{"Plane", "飛", missing},
       "error: Le nom de l’avion ne peut pas être repris dans le projet\u00a0: «\u00a0飛\u00a0» (U+98DB) "
       "n’est pas un "
       "caractère Windows-1252.",
       "aircraft name",
       UserLanguage::kFrench},
  };
  // A usable design lies ready, so it is the typed texts alone that hold the project back.
  host.PutExchangeFile(ExchangeFileOf(SquaresDesign(1)));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    ScriptedPlatform user;
    user.language = c.language;
    user.applicationPath = host.ApplicationPath();
    ModuleState kept;
    // A marker for the last settings: it must survive the refused texts and give way only once
    // texts are taken.
    kept.output.projectName = "last";
    user.Confirm(c.typed).Cancel();
    EXPECT_EQ(RunConversion(user, kept), 2);
    EXPECT_THAT(user.transcript, ElementsAre("dialog", c.shown, std::string("focus: ") + c.focus));
    EXPECT_EQ(kept.output.projectName, "last");
    // Nothing may be written for refused texts. This also relies on the previous pass having
    // removed its files.
    EXPECT_TRUE(std::filesystem::is_empty(host.Output()));

    // Mended, the texts go on as any others do.
    ScriptedPlatform mending;
    mending.language = c.language;
    mending.applicationPath = host.ApplicationPath();
    // Both confirmations belong to one run: the first is refused inside the dialog, the second
    // closes it.
    mending.Confirm(c.typed).Confirm(Typed(Out()));
    EXPECT_EQ(RunConversion(mending, kept), 2);
    // Shown() leaves out the progress and done lines, so a run that goes on to convert still shows
    // only the dialog and the refusal here.
    EXPECT_THAT(mending.Shown(), ElementsAre("dialog", c.shown, std::string("focus: ") + c.focus));
    EXPECT_EQ(kept.output.projectName, "Plane");
    EXPECT_TRUE(std::filesystem::exists(host.Output() / "Plane.hxa"));
    // Removes all three files of the one-part project, so that the next pass finds the folder
    // empty again.
    std::filesystem::remove(host.Output() / "Plane.hxa");
    std::filesystem::remove(host.Output() / "Part_1.hxc");
    std::filesystem::remove(host.Output() / "Part_1_0.hxp");
  }
}

// The dialog is the only thing in the transcript: a cancelled run opens no progress window and
// reports no end.
TEST_F(RunTest, CancelShowsNothingAndKeepsTheLastSettings) {
  state.output = {"/earlier/", "Earlier", "Earlier plane"};
  platform.Cancel();

  EXPECT_EQ(RunConversion(platform, state), 2);

  EXPECT_THAT(platform.transcript, ElementsAre("dialog"));
  EXPECT_EQ(state.output.outputDirectory, "/earlier/");
  EXPECT_EQ(state.output.projectName, "Earlier");
  EXPECT_EQ(state.output.aircraftName, "Earlier plane");
  EXPECT_TRUE(std::filesystem::is_empty(host.Output()));
}

// The No leads back into the same dialog, so the second confirmation is used by the same run,
// which then converts into the folder that exists.
TEST_F(RunTest, MissingDirectoryAnsweredNoGoesBackToTheDirectoryAndMakesNothing) {
  host.PutExchangeFile(ExchangeFileOf(SquaresDesign(1)));
  const std::string missing = Out() + "/new";
  platform.Confirm(Typed(missing)).Answer(false).Confirm(Typed(Out()));

  EXPECT_EQ(RunConversion(platform, state), 2);

  EXPECT_THAT(platform.Shown(),
              ElementsAre("dialog", "question: " + missing + "/ does not exist.  Create it? -> No",
                          "focus: output directory"));
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_THAT(platform.createdDirectories, IsEmpty());
  EXPECT_EQ(state.output.outputDirectory, Out() + "/");
  EXPECT_TRUE(std::filesystem::exists(host.Output() / "Plane.hxa"));
}

// Yes makes every missing level of the directory, with its closing separator as typed plus the one
// the dialog adds, and the project goes there.
TEST_F(RunTest, MissingDirectoryAnsweredYesIsCreatedWithItsParentsAndUsed) {
  // The first pass lacks one level, the second three. Both work below the same output folder, and
  // what the first creates does not get in the way of the second.
  for (const std::string below : {"new", "no/such/place"}) {
    SCOPED_TRACE(below);
    host.PutExchangeFile(ExchangeFileOf(SquaresDesign(1)));
    const std::string missing = Out() + "/" + below;
    ScriptedPlatform user;
    user.applicationPath = host.ApplicationPath();
    user.Confirm(Typed(missing)).Answer(true);
    ModuleState fresh;

    EXPECT_EQ(RunConversion(user, fresh), 2);

    EXPECT_THAT(user.Shown(),
                ElementsAre("dialog", "question: " + missing + "/ does not exist.  Create it? -> Yes"));
    // Creation is asked for once, with the full path, even where parent folders have to be made
    // too.
    EXPECT_THAT(user.createdDirectories, ElementsAre(missing + "/"));
    EXPECT_TRUE(std::filesystem::exists(host.Output() / below / "Plane.hxa"));
  }
}

// A directory that cannot be made is named with the system's reason, and the user is back in the
// directory's field with nothing written.
TEST_F(RunTest, ADirectoryThatCannotBeMadeKeepsTheDialogOpen) {
  struct Case {
    const char* what;
    std::string pretended;  // the system's reason, or the real one when empty
    std::string typed;
    std::string shown;
  };
  { std::ofstream(host.Output() / "file") << "x"; }
  // The first case has the scripted platform refuse. The second really tries to make a folder
  // below the ordinary file "file", and the reason shown is the system's own. The run adds the
  // full stop after either.
  const Case cases[] = {
      {"refused", "Permission denied", Out() + "/new",
       "error: " + Out() + "/new/ could not be created: Permission denied."},
      {"a file in the way", "", Out() + "/file/new",
       "error: " + Out() + "/file/new/ could not be created: Not a directory."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedPlatform user;
    user.creationFailure = c.pretended;
    user.Confirm(Typed(c.typed)).Answer(true).Cancel();
    ModuleState fresh;

    EXPECT_EQ(RunConversion(user, fresh), 2);

    EXPECT_THAT(user.Shown(),
                ElementsAre("dialog", "question: " + c.typed + "/ does not exist.  Create it? -> Yes",
                            c.shown, "focus: output directory"));
    EXPECT_THAT(user.createdDirectories, IsEmpty());
  }
  // A default-made directory_iterator is the end, so this counts the entries: only "file", put
  // there by the test, may be left.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(host.Output()), {}), 1);
}

// A missing exchange file is not an error. The run goes on as with a design of no parts, so the
// project file is the only step and the range is 1.
TEST_F(RunTest, NoExchangeFileGivesAProjectWithoutParts) {
  platform.Confirm(Typed(Out()));

  EXPECT_EQ(RunConversion(platform, state), 2);

  EXPECT_THAT(
      platform.transcript,
      ElementsAre("dialog", "progress: open", "progress: range 1", "progress: step", "progress: close",
                  "done: The project was written: " + Out() + "/Plane.hxa", "done: 0 parts, 1 file written"));
  EXPECT_THAT(ReadWholeFile(host.Output() / "Plane.hxa"), HasSubstr("\r\n0,\"\"\r\n0,\"\"\r\n"));
}

// Unlike a file that breaks off, a wrong magic only warns: the dialog still follows and the run
// goes on as if no design had been handed over.
TEST_F(RunTest, WrongMagicIsShownBeforeTheDialogAndAProjectWithoutPartsIsWritten) {
  std::vector<std::byte> bytes = ExchangeFileOf(SquaresDesign(2));
  bytes[1] = std::byte{'k'};  // "kWCAD": the magic is compared with its letter case
  host.PutExchangeFile(bytes);
  platform.Confirm(Typed(Out()));

  EXPECT_EQ(RunConversion(platform, state), 2);

  EXPECT_THAT(platform.Shown(), ElementsAre("warning: Invalid File Format!", "dialog"));
  EXPECT_THAT(platform.Done(), Contains("0 parts, 1 file written"));
  EXPECT_TRUE(std::filesystem::exists(host.Output() / "Plane.hxa"));
}

// The design is read before the dialog: one that cannot be read is reported at once, and nothing is
// asked, made or written, the last project left as it was.
TEST_F(RunTest, ADesignThatCannotBeReadIsReportedBeforeTheDialog) {
  // A case prepares the exchange file through its function just before its run. The pattern has to
  // match the whole of the single line shown.
  struct Case {
    const char* what;
    std::function<void(const HostFolder&)> put;
    std::string shown;  // a pattern
  };
  // One of the functions below captures this string by reference, so it has to live as long as the
  // cases do.
  const std::string exchange = host.ApplicationPath() + "PlugIns/kwplugin.kwc";
  const Case cases[] = {
      {"ends early",
       [](const HostFolder& at) {
         std::vector<std::byte> bytes = ExchangeFileOf(SquaresDesign(3));
         // The cut has to fall inside part 3 for the pattern to match. If the encoder comes to
         // write more or less after that part's beginning, 200 may no longer fit.
         bytes.resize(bytes.size() - 200);
         at.PutExchangeFile(bytes);
       },
       "error: The design could not be read: the exchange file ends early at byte [0-9]+, in part 3 \"Part "
       "3\", [a-z0-9 ,]+\\. No project was written\\."},
      // A directory by the exchange file's name refuses to be opened as a file, even for root.
      {"there but cannot be opened",
       [&exchange](const HostFolder&) {
         // The case before left an ordinary file under this name, and a folder cannot be made
         // until it is gone.
         std::filesystem::remove(exchange);
         std::filesystem::create_directories(exchange);
       },
       "error: The design could not be read: cannot open " + exchange + ": .+\\. No project was written\\."},
  };
  { std::ofstream(host.Output() / "Plane.hxa") << "the last project"; }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.put(host);
    ScriptedPlatform user;
    user.applicationPath = host.ApplicationPath();
    // These answers must stay unused. Were the dialog opened after all, they would carry the run
    // on to creating a folder, and the checks below would notice.
    user.Confirm(Typed(Out() + "/new")).Answer(true);
    ModuleState fresh;

    EXPECT_EQ(RunConversion(user, fresh), 2);

    // One element means no "dialog" line either before or after the error.
    EXPECT_THAT(user.transcript, ElementsAre(::testing::MatchesRegex(c.shown)));
    EXPECT_THAT(user.createdDirectories, IsEmpty());
    EXPECT_EQ(ReadWholeFile(host.Output() / "Plane.hxa"), "the last project");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(host.Output()), {}), 1);
  }
}

// The dialog's line says what is about to be converted.
TEST_F(RunTest, TheDialogSaysWhatTheDesignHolds) {
  struct Case {
    const char* what;
    std::optional<DesignDocument> design;  // none: no exchange file
    bool wrongMagic;
    const char* line;
  };
  DesignDocument manyPolygons = SquaresDesign(2);
  // Gives the second part another polygon, 1 + 2 = 3 in all, so that the polygon count cannot be
  // mistaken for the part count.
  manyPolygons.parts[1].AddPolygon(manyPolygons.parts[1].polygons[0]);
  // The cases with 30 and 31 parts stand on either side of the limit: at 30 the line still counts
  // polygons, from 31 on it names the limit instead.
  const Case cases[] = {
      {"one of each", SquaresDesign(1), false, "Design: 1 part, 1 polygon"},
      {"several", manyPolygons, false, "Design: 2 parts, 3 polygons"},
      {"a design of no parts", SquaresDesign(0), false, "Design: 0 parts, 0 polygons"},
      {"as many parts as a project holds", SquaresDesign(30), false, "Design: 30 parts, 30 polygons"},
      {"one more", SquaresDesign(31), false, "Design: 31 parts: a Hangarix project holds 30"},
      {"more", SquaresDesign(45), false, "Design: 45 parts: a Hangarix project holds 30"},
      {"no exchange file", std::nullopt, false, "Design: none handed over; the project gets no parts"},
      {"wrong magic", SquaresDesign(1), true, "Design: not an exchange file; the project gets no parts"},
  };
  const std::string exchange = host.ApplicationPath() + "PlugIns/kwplugin.kwc";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears away the previous case's file, so that the case without a design really has none.
    // Removing a file that is not there is no error.
    std::filesystem::remove(exchange);
    if (c.design) {
      std::vector<std::byte> bytes = ExchangeFileOf(*c.design);
      if (c.wrongMagic) bytes[1] = std::byte{'k'};
      host.PutExchangeFile(bytes);
    }
    ScriptedPlatform user;
    user.applicationPath = host.ApplicationPath();
    // The design's line is set by the time the dialog is answered, so cancelling is enough to see
    // it.
    user.Cancel();
    ModuleState fresh;

    EXPECT_EQ(RunConversion(user, fresh), 2);

    EXPECT_THAT(user.designLines, ElementsAre(c.line));
    // Only a design of more than 30 parts is offered its further projects.
    const std::string what = c.what;
    // An empty text means that nothing is offered. A single part beyond the limit is named alone
    // and several as a range, so 31 and 45 parts take different wordings.
    EXPECT_THAT(user.furtherProjectOffers,
                ElementsAre(what == "more"       ? "Write parts 31 to 45 as further projects"
                            : what == "one more" ? "Write part 31 as a further project"
                                                 : ""));
  }
}

// A German user reads the run's own texts in German, one or many as the count is, with what the system
// and the reader say filled in as it comes.
TEST_F(RunTest, AGermanUserReadsTheRunInGerman) {
  struct Case {
    int parts;
    const char* line;
    const char* offer;
  };
  const Case cases[] = {
      {1, "Entwurf: 1 Teil, 1 Polygon", ""},
      {2, "Entwurf: 2 Teile, 2 Polygone", ""},
      {31, "Entwurf: 31 Teile: Ein Hangarix-Projekt fasst 30", "Teil 31 als weiteres Projekt schreiben"},
      {45, "Entwurf: 45 Teile: Ein Hangarix-Projekt fasst 30",
       "Teile 31 bis 45 als weitere Projekte schreiben"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parts);
    host.PutExchangeFile(ExchangeFileOf(SquaresDesign(c.parts)));
    ScriptedPlatform user;
    user.language = UserLanguage::kGerman;
    user.applicationPath = host.ApplicationPath();
    // This reason already ends in a full stop, and the expected message has just one: the run adds
    // its own only where the reason has none.
    user.creationFailure = "Permission denied.";
    user.Confirm(Typed(Out() + "/new")).Answer(true).Cancel();
    ModuleState fresh;

    EXPECT_EQ(RunConversion(user, fresh), 2);

    EXPECT_THAT(user.designLines, ElementsAre(c.line));
    EXPECT_THAT(user.furtherProjectOffers, ElementsAre(c.offer));
    EXPECT_THAT(user.Shown(),
                ElementsAre("dialog",
                            "question: " + Out() +
                                "/new/ ist nicht vorhanden. M\u00f6chten Sie den Ordner erstellen? -> Yes",
                            "error: " + Out() + "/new/ konnte nicht erstellt werden: Permission denied.",
                            "focus: output directory"));
  }
}

// Ticked, the parts beyond the 30th go into a further project; unticked, they are left out as always.
TEST_F(RunTest, TheCheckBoxWritesThePartsBeyondTheThirtiethAsFurtherProjects) {
  // Each part has one polygon and so makes two files. Unticked that is 30 * 2 + 1 = 61 files,
  // ticked 45 * 2 + 2 = 92 with the second project file.
  for (const bool ticked : {false, true}) {
    SCOPED_TRACE(ticked ? "ticked" : "not ticked");
    host.PutExchangeFile(ExchangeFileOf(SquaresDesign(45)));
    // Files left by the unticked pass would be found unchanged and counted as up to date, and the
    // figure of 92 written would not come out.
    std::filesystem::remove_all(host.Output());
    std::filesystem::create_directories(host.Output());
    ScriptedPlatform user;
    user.applicationPath = host.ApplicationPath();
    DialogTexts typed = Typed(Out());
    typed.furtherProjects = ticked;
    user.Confirm(typed);
    ModuleState fresh;

    EXPECT_EQ(RunConversion(user, fresh), 2);

    EXPECT_TRUE(std::filesystem::exists(host.Output() / "Plane.hxa"));
    // Comparing with the tick checks both ways: the further files are there when asked for and
    // absent when not.
    EXPECT_EQ(std::filesystem::exists(host.Output() / "Plane-2.hxa"), ticked);
    EXPECT_EQ(std::filesystem::exists(host.Output() / "Part_45.hxc"), ticked);
    // Parts left out are a warning; the further projects the user asked for are news of the run's end.
    if (ticked) {
      EXPECT_THAT(user.Shown(), ElementsAre("dialog"));
      EXPECT_THAT(user.Done(), ElementsAre("The project was written: " + Out() + "/Plane.hxa",
                                           "45 parts, 92 files written",
                                           "Parts 31 to 45 went into a further project: Plane-2.hxa"));
    } else {
      EXPECT_THAT(user.Shown(), ElementsAre("dialog", HasSubstr("were left out")));
      EXPECT_THAT(user.Done(), ElementsAre(HasSubstr("Plane.hxa"), "30 parts, 61 files written"));
    }
  }
}

// A run that finds the files the same says so beside those it wrote.
TEST_F(RunTest, TheLastStateCountsTheFilesThatWereUpToDate) {
  host.PutExchangeFile(ExchangeFileOf(SquaresDesign(2)));
  // One confirmation for each run. The second converts the same design into the same folder, so
  // all 5 files move from the written count to the up-to-date count.
  platform.Confirm(Typed(Out())).Confirm(Typed(Out()));

  EXPECT_EQ(RunConversion(platform, state), 2);
  EXPECT_EQ(RunConversion(platform, state), 2);

  EXPECT_THAT(platform.Done(), ElementsAre(HasSubstr("Plane.hxa"), "2 parts, 5 files written",
                                           HasSubstr("Plane.hxa"), "2 parts, 0 files written, 5 up to date"));
}

// Each project past the first is named, however many there are.
TEST_F(RunTest, TheLastStateNamesEveryFurtherProject) {
  // 91 parts fill three projects of 30 and leave one part for a fourth. That makes three further
  // projects, enough to show both the comma and the "and" in the list of names.
  host.PutExchangeFile(ExchangeFileOf(SquaresDesign(91)));
  DialogTexts typed = Typed(Out());
  typed.furtherProjects = true;
  platform.Confirm(typed);

  EXPECT_EQ(RunConversion(platform, state), 2);

  EXPECT_THAT(
      platform.Done(),
      Contains("Parts 31 to 91 went into 3 further projects: Plane-2.hxa, Plane-3.hxa and Plane-4.hxa"));
}

// What the writer says, its progress line, its warnings and why a file could not be written, reaches a
// German or French user in that language, the names and numbers filled in as they are.
TEST_F(RunTest, TheWritersTextsSpeakTheUsersLanguage) {
  struct Case {
    UserLanguage language;
    bool ticked;
    const char* progress;
    const char* warning;
  };
  // The progress line chosen is that of the last part converted: the 30th when the rest is left
  // out, the 45th when further projects are written.
  const Case cases[] = {
      {UserLanguage::kGerman, false, "progress: Part 30 (Teil 30 von 30)",
       "warning: Das Projekt wurde mit diesen Warnungen geschrieben:\n- der Entwurf hat 45 Teile und ein "
       "Hangarix-Projekt fasst 30: Die letzten 15 Teile wurden weggelassen"},
      {UserLanguage::kFrench, false, "progress: Part 30 (partie 30 sur 30)",
       "warning: Le projet a été écrit, avec ces avertissements\u00a0:\n- le modèle a 45 parties et un "
       "projet "
       "Hangarix en contient 30\u00a0: les 15 dernières parties ont été omises"},
      {UserLanguage::kGerman, true, "progress: Part 45 (Teil 45 von 45)",
       "done: Die Teile 31 bis 45 wurden in ein weiteres Projekt geschrieben: Plane-2.hxa"},
      {UserLanguage::kFrench, true, "progress: Part 45 (partie 45 sur 45)",
       "done: 45 parties, 92 fichiers écrits"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progress);
    host.PutExchangeFile(ExchangeFileOf(SquaresDesign(45)));
    std::filesystem::remove_all(host.Output());
    std::filesystem::create_directories(host.Output());
    ScriptedPlatform user;
    user.language = c.language;
    user.applicationPath = host.ApplicationPath();
    DialogTexts typed = Typed(Out());
    typed.furtherProjects = c.ticked;
    user.Confirm(typed);
    ModuleState fresh;

    EXPECT_EQ(RunConversion(user, fresh), 2);

    // Progress lines are not among Shown(), so the whole transcript is searched.
    EXPECT_THAT(user.transcript, Contains(c.progress));
    // Only the beginning is compared, which leaves room for the rest of a longer message.
    EXPECT_THAT(user.transcript, Contains(StartsWith(c.warning)));
  }

  // A file the run may not replace: the reason and the promise that nothing changed, in German.
  host.PutExchangeFile(ExchangeFileOf(SquaresDesign(2)));
  std::filesystem::remove_all(host.Output());
  // Puts a folder where the project file should go, and makes the output folder, removed just
  // before, again on the way.
  std::filesystem::create_directories(host.Output() / "Plane.hxa");
  ScriptedPlatform user;
  user.language = UserLanguage::kGerman;
  user.applicationPath = host.ApplicationPath();
  user.Confirm(Typed(Out()));
  ModuleState fresh;
  EXPECT_EQ(RunConversion(user, fresh), 2);
  EXPECT_THAT(user.Shown(),
              Contains("error: Das Projekt konnte nicht geschrieben werden: " + Out() +
                       "/Plane.hxa kann nicht geschrieben werden: An ihrer Stelle steht ein Ordner "
                       "oder etwas anderes, das keine Datei ist; in " +
                       Out() + "/ wurde nichts geändert."));
}

// Without a design the run would write a project of no parts, which must not replace one converted
// earlier. The typed name "Plane" is matched without regard to letter case, and the warning gives
// the name as the earlier project has it. A project of another name does not stand in the way.
TEST_F(RunTest, WithoutADesignAProjectOfThatNameIsLeftAsItWas) {
  enum class Handed { kNoFile, kWrongMagic };
  struct Case {
    const char* what;
    Handed handed;
    const char* earlier;  // the project converted before, from a design of two parts
    bool kept;            // otherwise a project without parts is written beside the earlier one
    std::vector<std::string> shown;
  };
  const std::string out = Out() + "/";
  const std::string noDesign = "warning: No design was handed over: " + out;
  const Case cases[] = {
      {"no file, the project there in capitals",
       Handed::kNoFile,
       "PLANE",
       true,
       {"dialog", noDesign + "PLANE.hxa was left as it was."}},
      {"no file, another project there", Handed::kNoFile, "Other", false, {"dialog"}},
      {"wrong magic, the project there in small letters",
       Handed::kWrongMagic,
       "plane",
       true,
       {"warning: Invalid File Format!", "dialog", noDesign + "plane.hxa was left as it was."}},
      {"wrong magic, another project there",
       Handed::kWrongMagic,
       "Other",
       false,
       {"warning: Invalid File Format!", "dialog"}},
  };
  std::vector<std::byte> wrongMagic = ExchangeFileOf(SquaresDesign(1));
  wrongMagic[1] = std::byte{'k'};
  const std::string exchange = host.ApplicationPath() + "PlugIns/kwplugin.kwc";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both runs of a case share this file system in memory, so everything in it can be compared
    // before and after. The exchange file is still read from the host folder on disk.
    MemoryFileSystem files;
    // Has to be put back for each case, since the one before removed it or gave it a wrong magic.
    host.PutExchangeFile(ExchangeFileOf(SquaresDesign(2)));
    ScriptedPlatform before;
    before.fileSystem = &files;
    before.applicationPath = host.ApplicationPath();
    before.Confirm({c.earlier, "Earlier", Out()});
    ModuleState fresh;
    RunConversion(before, fresh);
    // The earlier conversion must have gone through without a warning, or the comparison below
    // would start from the wrong files.
    ASSERT_THAT(before.Shown(), ElementsAre("dialog"));
    const MemoryFileSystem::Contents earlier = files.Snapshot();
    if (c.handed == Handed::kWrongMagic) {
      host.PutExchangeFile(wrongMagic);
    } else {
      std::filesystem::remove(exchange);
    }
    ScriptedPlatform user;
    user.fileSystem = &files;
    user.applicationPath = host.ApplicationPath();
    user.Confirm(Typed(Out()));

    EXPECT_EQ(RunConversion(user, fresh), 2);

    EXPECT_EQ(user.Shown(), c.shown);
    // Starts from what was there before and adds at most the one new project file, so a change to
    // any earlier file, a part's included, fails the comparison.
    MemoryFileSystem::Contents expected = earlier;
    if (!c.kept) {
      ASSERT_TRUE(files.Has(out + "Plane.hxa"));
      // The new file's bytes are taken from the result itself, so this is the check on its
      // contents: 53 lines are a project's fixed part, with no lines for parts.
      EXPECT_EQ(SplitLines(files.Bytes(out + "Plane.hxa")).size(), 53u) << "a project without parts";
      expected.files[out + "Plane.hxa"] = files.Bytes(out + "Plane.hxa");
    }
    const MemoryFileSystem::Contents after = files.Snapshot();
    EXPECT_EQ(after.files, expected.files);
    EXPECT_EQ(after.directories, expected.directories);
  }
}

TEST_F(RunTest, AProjectFileThatCannotBeWrittenIsNamedWithTheReason) {
  host.PutExchangeFile(ExchangeFileOf(SquaresDesign(1)));
  std::filesystem::create_directory(host.Output() /
                                    "Plane.hxa");  // refuses to be opened as a file, even for root
  platform.Confirm(Typed(Out()));

  EXPECT_EQ(RunConversion(platform, state), 2);

  EXPECT_THAT(platform.Shown(),
              ElementsAre("dialog", "error: The project could not be written: cannot write " + Out() +
                                        "/Plane.hxa: a directory or something else that is not a file is "
                                        "in its place; nothing in " +
                                        Out() + "/ was changed."));
  // The window is gone before the user reads why.
  EXPECT_EQ(platform.transcript.rbegin()[1], "progress: close");
}

TEST_F(RunTest, WarningsAreShownTogetherAfterTheProject) {
  // One part too many and one bad vertex give two unrelated warnings, which have to arrive in a
  // single message.
  DesignDocument document = SquaresDesign(31);
  document.parts[0].polygons[0].vertexIndices = {0, 1, 2, 3, 99};  // a vertex the part does not have
  host.PutExchangeFile(ExchangeFileOf(document));
  platform.Confirm(Typed(Out()));

  EXPECT_EQ(RunConversion(platform, state), 2);

  const std::vector<std::string> shown = platform.Shown();
  // Stops the test here if the warning is missing, because shown[1] is read below.
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(platform.transcript.back(), shown.back()) << "the warnings come with the run's last state";
  // The bad vertex costs no file: 30 parts with a polygon each and the project still make 61.
  EXPECT_THAT(platform.Done(), ElementsAre(HasSubstr("Plane.hxa"), "30 parts, 61 files written"));
  EXPECT_THAT(shown[1],
              ::testing::MatchesRegex(
                  "warning: The project was written, with these warnings:\n"
                  "- the design has 31 parts [^\n]+\n"
                  "- part 1 \"Part 1\": polygon 0 names a vertex the part does not have \\(index 99[^\n]+"));
}

// Both runs use the same state, as two calls within one load of the module do. The cancelled one
// must not clear or change what the first stored.
TEST_F(RunTest, TwoRunsInOneLoadKeepTheFirstSettingsWhenTheSecondIsCancelled) {
  host.PutExchangeFile(ExchangeFileOf(SquaresDesign(1)));
  platform.Confirm(Typed(Out())).Cancel();

  EXPECT_EQ(RunConversion(platform, state), 2);
  EXPECT_EQ(RunConversion(platform, state), 2);

  EXPECT_THAT(platform.Shown(), ElementsAre("dialog", "dialog"));
  EXPECT_EQ(state.output.outputDirectory, Out() + "/");
  EXPECT_EQ(state.output.projectName, "Plane");
}

// Makes the dialog throw each sort of exception. The last is an int, which a handler for
// std::exception does not catch, so the run needs one for everything else as well.
TEST_F(RunTest, NoFailureEscapesAndEachIsShown) {
  struct Case {
    const char* name;
    std::function<void()> fail;
    const char* shown;
  };
  const Case cases[] = {
      {"out of memory", [] { throw std::bad_alloc(); }, "error: The plugin ran out of memory and stopped."},
      {"a library's error", [] { throw std::runtime_error("boom"); }, "error: The plugin stopped: boom."},
      {"anything else", [] { throw 7; }, "error: The plugin stopped because of an unexpected error."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedPlatform user;
    // The hook takes effect once the dialog is in the transcript, which is why "dialog" comes
    // before the error.
    user.onDialog = c.fail;
    ModuleState fresh;

    EXPECT_EQ(RunConversion(user, fresh), 2);

    EXPECT_THAT(user.transcript, ElementsAre("dialog", c.shown));
  }
}

// The message about the first failure fails in its turn, so the reporting must not let an
// exception out either. One that escaped would fail this test, and the usual result is still
// expected.
TEST_F(RunTest, AMessageThatCannotBeShownStillReturnsToTheHost) {
  platform.onDialog = [] { throw std::runtime_error("first"); };
  platform.onMessage = [] { throw std::bad_alloc(); };

  EXPECT_EQ(RunConversion(platform, state), 2);
}

}  // namespace
}  // namespace kwc2hx::test
