/*
 * Runs kwc2hx with chosen arguments, environment variables and standard input, and checks the exit
 * code, the two output streams and the files left behind. The runs work in the fixture's own
 * directory, dir_, so a relative output name on the command line is looked for under dir_
 * afterwards. Exit code 2 stands for a wrong command line, 1 for input that cannot be read as an
 * exchange file and 0 for success. Where the exact output does not matter, the tests compare two
 * runs that must agree, such as a file against standard input or German against English.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/ProgramRun.h"
#include "support/ExchangeEncoder.h"
#include "support/FileContents.h"

namespace kwc2hx {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Built from the source directory, since the runs work in a directory of their own, where a
// relative path would not find the sample.
const std::string kSample = std::string(KWC2HX_SOURCE_DIR) + "/examples/sample-aircraft.kwc";
// A std::string rather than a character array, so that the case tables can append it to a literal
// with +.
const std::string kCommands = " (commands: dump, convert, preview, export, recover)";

// The command line as a whole, run as the program itself: what it refuses and how, the help, and "-" for
// the standard streams.
class CommandLine : public test::ProgramTest {
 protected:
  CommandLine() : ProgramTest("command-line") {}

  // The stream is a temporary, so it is flushed and closed at the end of its statement, before a
  // program run can read the file. Binary mode keeps the bytes of an exchange file as they are.
  fs::path WriteFile(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
    return dir_ / name;
  }

  // Every file under the test's directory with its bytes.
  std::map<std::string, std::string> Files(const fs::path& folder) const {
    // The keys are paths relative to the folder given, so the maps of two different output
    // directories are equal when their contents are. Only regular files are entered; an empty
    // directory leaves no trace here.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      if (entry.is_regular_file())
        files[fs::relative(entry.path(), folder).string()] = test::ReadWholeFile(entry.path());
    }
    return files;
  }
};

TEST_F(CommandLine, UsageErrorsNameWhatIsWrongOnOneLine) {
  struct Case {
    std::vector<std::string> args;
    std::string err;  // after "kwc2hx: error: "
  };
  // Each row is wrong in the way its message names. The sizes 299 and 10001 lie just outside the
  // range of 300 to 10000, and the number of twenty digits must be told as out of range, not as
  // something that is no number.
  const Case cases[] = {
      {{"bogus"}, "unknown command \"bogus\"" + kCommands},
      {{"help", "bogus"}, "unknown command \"bogus\"" + kCommands},
      {{"--bogus"}, "unknown option \"--bogus\""},
      {{"--version", "extra"}, "unknown command \"extra\"" + kCommands},
      {{"--help", "extra"}, "unknown command \"extra\"" + kCommands},
      // An unknown option is named before what it may have kept from being given.
      {{"convert", "--bogus", "X"}, "unknown option \"--bogus\" for convert"},
      {{"convert", kSample, "--ouput-dir=out", "--project", "p"},
       "unknown option \"--ouput-dir\" for convert"},
      {{"convert", kSample, "-o", "out", "--project", "p", "--size", "500"},
       "unknown option \"--size\" for convert"},
      {{"dump", kSample, "extra.kwc"}, "unexpected argument \"extra.kwc\" for dump"},
      {{"convert", kSample, "--project", "p"}, "--output-dir is required"},
      {{"convert", "-o", "out", "--project", "p"}, "EXCHANGE is required"},
      {{"convert", kSample, "--project", "p", "-o"}, "--output-dir needs a value"},
      {{"convert", kSample, "-o", "out", "--project", "p", "--quiet=maybe"},
       "--quiet: \"maybe\" is not a value it takes"},
      {{"preview", kSample, "-o", "p.svg", "--size", "abc"}, "--size: \"abc\" is not a number"},
      {{"preview", kSample, "-o", "p.svg", "--size", ""}, "--size: \"\" is not a number"},
      {{"preview", kSample, "-o", "p.svg", "--size", "1e3"},
       "--size: \"1e3\" is not a whole number (300 to 10000 pixels)"},
      {{"preview", kSample, "-o", "p.svg", "--size", "640.5"},
       "--size: \"640.5\" is not a whole number (300 to 10000 pixels)"},
      {{"preview", kSample, "-o", "p.svg", "--size", "0x200"}, "--size: \"0x200\" is not a number"},
      {{"preview", kSample, "-o", "p.svg", "--size", "299"},
       "--size: \"299\" is out of range (300 to 10000 pixels)"},
      {{"preview", kSample, "-o", "p.svg", "--size", "10001"},
       "--size: \"10001\" is out of range (300 to 10000 pixels)"},
      {{"preview", kSample, "-o", "p.svg", "--size", "-500"},
       "--size: \"-500\" is out of range (300 to 10000 pixels)"},
      {{"preview", kSample, "-o", "p.svg", "--size", "99999999999999999999"},
       "--size: \"99999999999999999999\" is out of range (300 to 10000 pixels)"},
      // A name whose extension is another format's would hold what its name does not say.
      {{"preview", kSample, "-o", "p.png"},
       "--output: \"p.png\" is not a .svg file (or - for standard output)"},
      {{"preview", kSample, "-o", "p.svg.bak"},
       "--output: \"p.svg.bak\" is not a .svg file (or - for standard output)"},
      {{"export", kSample, "-o", "m.gltf"},
       "--output: \"m.gltf\" is not a .glb, .3mf, .stl or .obj file (or - for standard output)"},
      {{"export", kSample, "-o", "m.svg"},
       "--output: \"m.svg\" is not a .glb, .3mf, .stl or .obj file (or - for standard output)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const test::ProgramResult result = Kwc2hx(c.args);
    EXPECT_EQ(result.exitCode, 2);
    // The whole of standard error is compared, not its start, so a second line or a help text
    // after the message would fail the case.
    EXPECT_EQ(result.err, "kwc2hx: error: " + c.err + "\n");
    EXPECT_THAT(result.out, IsEmpty());
  }
  // One look after all the cases is enough, as they share dir_ and the test puts no file there
  // itself: whatever is found was written by one of the runs.
  EXPECT_THAT(Files(dir_), IsEmpty()) << "nothing is written for a wrong command line";
}

TEST_F(CommandLine, TheHelpGoesToStdoutWhenAskedForAndToStderrWhenNothingIs) {
  const test::ProgramResult help = Kwc2hx({"--help"});
  ASSERT_EQ(help.exitCode, 0);
  EXPECT_THAT(help.out, StartsWith("kwc2hx: converts"));
  EXPECT_THAT(help.out, HasSubstr("kwc2hx help COMMAND"));

  const test::ProgramResult word = Kwc2hx({"help"});
  EXPECT_EQ(word.exitCode, 0);
  // The word and the option must give the same text, byte for byte; the same holds below for "help
  // convert" and "convert --help".
  EXPECT_EQ(word.out, help.out);

  const test::ProgramResult convert = Kwc2hx({"help", "convert"});
  EXPECT_EQ(convert.exitCode, 0);
  EXPECT_EQ(convert.out, Kwc2hx({"convert", "--help"}).out);
  EXPECT_THAT(convert.out, HasSubstr("-o,--output-dir"));

  const test::ProgramResult helpOnHelp = Kwc2hx({"help", "help"});
  EXPECT_EQ(helpOnHelp.exitCode, 0) << helpOnHelp.err;
  EXPECT_THAT(helpOnHelp.out, StartsWith("Usage: kwc2hx help [COMMAND]"));

  const test::ProgramResult nothing = Kwc2hx({});
  EXPECT_EQ(nothing.exitCode, 2);
  EXPECT_THAT(nothing.out, IsEmpty());
  // With no arguments the same help is an error message: exit code 2 and an empty standard output,
  // so a script that captures the output does not take the help for a result.
  EXPECT_EQ(nothing.err, help.out);
}

// Columns as a terminal shows them: a UTF-8 character takes one.
std::size_t Columns(const std::string& line) {
  std::size_t columns = 0;
  // Counts the bytes that do not have the form 10xxxxxx, which in UTF-8 only the later bytes of a
  // character have. The German quotation mark „ is E2 80 9E: E2 counts, 80 and 9E do not, which
  // makes one column.
  for (const char c : line) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return columns;
}

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Every help in every language fits the terminal's width (80 off a terminal, or COLUMNS), and a narrower
// terminal only breaks its lines elsewhere: the same words in the same order.
TEST_F(CommandLine, EveryHelpFitsTheTerminalsWidthInEveryLanguage) {
  // The general help, then the help of each command, help itself included. A new command needs its
  // row here, or its help goes unchecked.
  const std::vector<std::vector<std::string>> helps = {
      {"help"},           {"help", "dump"},    {"help", "convert"}, {"help", "preview"},
      {"help", "export"}, {"help", "recover"}, {"help", "help"}};
  for (const char* language : {"LC_ALL=C", "LANG=de_DE.UTF-8", "LANG=fr_FR.UTF-8"}) {
    for (const std::vector<std::string>& help : helps) {
      SCOPED_TRACE(std::string(language) + " " + (help.size() > 1 ? help[1] : ""));
      // This run sets no COLUMNS and serves twice: as the output for width 80 and as the wording
      // that the narrower run must match.
      const test::ProgramResult wide = Kwc2hxWith({language}, help);
      ASSERT_EQ(wide.exitCode, 0) << wide.err;
      for (const int width : {80, 60}) {
        // At 80 the first run is used again, so its words are compared with themselves; only the
        // run at 60 can fail that comparison. The limit on the line length is checked for both.
        const test::ProgramResult run =
            width == 80 ? wide : Kwc2hxWith({language, "COLUMNS=" + std::to_string(width)}, help);
        std::istringstream lines(run.out);
        for (std::string line; std::getline(lines, line);) EXPECT_LE(Columns(line), width) << line;
        EXPECT_EQ(Words(run.out), Words(wide.out));
      }
    }
  }
}

// The command line speaks the user's language, chosen as the C library chooses its messages': its
// help, its messages and its summaries. What it writes does not change with it.
TEST_F(CommandLine, SpeaksTheLanguageTheEnvironmentNames) {
  struct Case {
    std::vector<std::string> environment;
    const char* help;   // the first line of the help
    const char* error;  // a usage error
  };
  // The rows fix which variable wins. LC_ALL and LC_MESSAGES each beat LANG, and the territory
  // does not matter: de_AT gives German, fr_BE French. LANGUAGE is a list that beats LANG, and its
  // first language the program speaks is taken, so "it:fr" gives French. It counts for nothing
  // when the locale is C or POSIX. When it names only languages the program lacks, the result is
  // English, not the language of LANG.
  const Case cases[] = {
      {{"LANG=de_DE.UTF-8"}, "kwc2hx: wandelt ein Design", "kwc2hx: Fehler: unbekannter Befehl „bogus“"},
      {{"LANG=fr_FR.UTF-8"},
       "kwc2hx\u00a0: convertit un design",
       "kwc2hx\u00a0: erreur\u00a0: commande inconnue"},
      {{"LANG=it_IT.UTF-8"}, "kwc2hx: converts a design", "kwc2hx: error: unknown command \"bogus\""},
      {{"LC_ALL=de_AT.UTF-8", "LANG=fr_FR.UTF-8"}, "kwc2hx: wandelt", "kwc2hx: Fehler:"},
      {{"LC_MESSAGES=fr_BE.UTF-8", "LANG=de_DE.UTF-8"}, "kwc2hx\u00a0: convertit", "kwc2hx\u00a0: erreur"},
      {{"LANGUAGE=it:fr", "LANG=de_DE.UTF-8"}, "kwc2hx\u00a0: convertit", "kwc2hx\u00a0: erreur"},
      {{"LANGUAGE=de", "LC_ALL=C"}, "kwc2hx: converts", "kwc2hx: error:"},
      {{"LANGUAGE=fr", "LANG=POSIX"}, "kwc2hx: converts", "kwc2hx: error:"},
      {{"LANGUAGE=it", "LANG=de_DE.UTF-8"}, "kwc2hx: converts", "kwc2hx: error:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.environment.back());
    const test::ProgramResult help = Kwc2hxWith(c.environment, {"--help"});
    EXPECT_THAT(help.out, StartsWith(c.help));
    const test::ProgramResult error = Kwc2hxWith(c.environment, {"bogus"});
    EXPECT_EQ(error.exitCode, 2);
    EXPECT_THAT(error.err, StartsWith(c.error));
  }

  // A summary in German, with its counts in German words, and the same project as in English.
  const std::vector<std::string> convert = {"convert", kSample, "-o", "out", "--project", "sample"};
  const test::ProgramResult german = Kwc2hxWith({"LANG=de_DE.UTF-8"}, convert);
  ASSERT_EQ(german.exitCode, 0) << german.err;
  EXPECT_THAT(german.out, StartsWith("umgewandelt: "));
  EXPECT_THAT(german.out, HasSubstr(" Teile, "));
  // Read into memory now, because the directory is removed before the second run.
  const std::map<std::string, std::string> written = Files(dir_ / "out");
  // Both runs write to "out", so a path kept in the files is the same. Removing it in between
  // makes sure that no file of the German run stands in for one the English run failed to write.
  fs::remove_all(dir_ / "out");
  ASSERT_EQ(Kwc2hx(convert).exitCode, 0);
  EXPECT_EQ(Files(dir_ / "out"), written);
  // The dump is data: its names stay as the format has them.
  EXPECT_EQ(Kwc2hxWith({"LANG=fr_FR.UTF-8"}, {"dump", kSample}).out, Kwc2hx({"dump", kSample}).out);
  // A damaged file is told in the language too, with its byte.
  const std::string sample = test::ReadWholeFile(kSample);
  // Half of the sample still begins as an exchange file, so the error is about the early end and
  // not about the format.
  WriteFile("cut.kwc", sample.substr(0, sample.size() / 2));
  const test::ProgramResult cut = Kwc2hxWith({"LANG=de_DE.UTF-8"}, {"dump", "cut.kwc"});
  EXPECT_EQ(cut.exitCode, 1);
  EXPECT_THAT(cut.err, StartsWith("kwc2hx: Fehler: cut.kwc: Die Austauschdatei endet vorzeitig bei Byte "));
}

TEST_F(CommandLine, OutputNamesThatFitTheirFormat) {
  struct Case {
    std::vector<std::string> args;
    std::string file;
    std::string start;
  };
  // The extension is compared without regard to case, and a name without one is accepted. For
  // export such a name means the binary glTF format, whose files begin with "glTF". The test does
  // not make the folder v1.2, so the program has to.
  const Case cases[] = {
      {{"preview", kSample, "-o", "P.SVG"}, "P.SVG", "<?xml"},
      {{"preview", kSample, "-o", "picture"}, "picture", "<?xml"},
      {{"export", kSample, "-o", "M.Glb"}, "M.Glb", "glTF"},
      {{"export", kSample, "-o", "model"}, "model", "glTF"},
      // A dot in a folder's name is no extension of the file's.
      {{"export", kSample, "-o", "v1.2/model"}, "v1.2/model", "glTF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const test::ProgramResult result = Kwc2hx(c.args);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_THAT(test::ReadWholeFile(dir_ / c.file), StartsWith(c.start));
    // Standard output is kept for results, so the note about the file written goes to standard
    // error even when nothing else is printed.
    EXPECT_THAT(result.out, IsEmpty()) << "a note is no result";
    EXPECT_THAT(result.err, StartsWith("wrote " + c.file));
  }
}

// "0500" is five hundred pixels, not an octal number.
TEST_F(CommandLine, ASizeIsReadInDecimal) {
  const test::ProgramResult result = Kwc2hx({"preview", kSample, "-o", "-", "--size", "0500"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  // The width has to be checked, not just the exit code: read as octal, 0500 would be 5 * 64 =
  // 320, which is within the range and would be accepted without a word.
  EXPECT_THAT(result.out, HasSubstr("width=\"500\""));
}

TEST_F(CommandLine, ADashReadsStandardInput) {
  const fs::path sample = kSample;
  const test::ProgramResult fromFile = Kwc2hx({"dump", kSample});
  ASSERT_EQ(fromFile.exitCode, 0) << fromFile.err;
  // The same command with the sample on standard input; the dump must not differ from the one made
  // by file name.
  const test::ProgramResult fromInput = Kwc2hxReading(sample, {"dump", "-"});
  ASSERT_EQ(fromInput.exitCode, 0) << fromInput.err;
  EXPECT_EQ(fromInput.out, fromFile.out);

  // Errors name standard input, and still the byte.
  const std::string bytes = test::ReadWholeFile(sample);
  // The first 5000 bytes keep the beginning intact, so the file is recognized and then ends early.
  // The sample must be longer than that: substr would return a shorter one whole, and the runs
  // would succeed.
  const fs::path cut = WriteFile("cut.kwc", bytes.substr(0, 5000));
  test::ExchangeEncoder notExchange;
  // Differs from the expected "KWCAD" only in the case of its last letter, so a comparison that
  // ignored case would let it through.
  notExchange.Text("KWCAd").Int32(1).Int32(41);
  const std::vector<std::byte> otherBytes = notExchange.Bytes();
  const fs::path other = WriteFile(
      "other.kwc", std::string(reinterpret_cast<const char*>(otherBytes.data()), otherBytes.size()));
  struct Case {
    fs::path input;
    std::string err;
  };
  // The empty input from /dev/null is told as not being an exchange file, not as one that ends
  // early. The message for the cut file is given only up to the byte number, which is why the test
  // compares the start.
  const Case failures[] = {
      {"/dev/null",
       "kwc2hx: error: standard input is not an exchange file: it does not begin with \"KWCAD\"\n"},
      {cut, "kwc2hx: error: standard input: the exchange file ends early at byte "},
      {other, "kwc2hx: error: standard input is not an exchange file: it does not begin with \"KWCAD\"\n"},
  };
  for (const Case& c : failures) {
    for (const char* command : {"dump", "preview", "export", "convert"}) {
      SCOPED_TRACE(c.input.string() + " " + command);
      // The list fits preview and export as it stands. dump is cut back to its first two
      // arguments, as it is run without an output, and convert gets the project name it requires,
      // so that each run fails on its input and not on its command line.
      std::vector<std::string> args = {command, "-", "-o", "out"};
      if (std::string(command) == "dump") args.resize(2);
      if (std::string(command) == "convert") args.insert(args.end(), {"--project", "p"});
      const test::ProgramResult result = Kwc2hxReading(c.input, args);
      EXPECT_EQ(result.exitCode, 1);
      EXPECT_THAT(result.err, StartsWith(c.err));
      EXPECT_THAT(result.out, IsEmpty());
    }
  }
  // For convert "out" would be a directory, for preview and export a file; none of the failed runs
  // may leave either.
  EXPECT_FALSE(fs::exists(dir_ / "out"));
}

TEST_F(CommandLine, TheModelAndThePictureFromStandardInputToStandardOutput) {
  const fs::path sample = kSample;
  ASSERT_EQ(Kwc2hx({"export", kSample, "-o", "m.glb"}).exitCode, 0);
  // The model written to a file is the reference for both rounds of the loop.
  const std::string model = test::ReadWholeFile(dir_ / "m.glb");
  // The sample is on standard input in both rounds, but in the first the argument names the file,
  // so the round shows "-" as output alone, and the second shows it at both ends.
  for (const std::string& input : {kSample, std::string("-")}) {
    SCOPED_TRACE(input);
    const test::ProgramResult result = Kwc2hxReading(sample, {"export", input, "-o", "-"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Compared with == inside EXPECT_TRUE, so that a failure prints the note and not two binary
    // models.
    EXPECT_TRUE(result.out == model) << "the model's bytes, as in the file";
    EXPECT_THAT(result.err, StartsWith("wrote the model to standard output: 9 parts, 294 polygons as "));
  }
  // A "-" taken as an ordinary name would have left a file called that.
  EXPECT_FALSE(fs::exists(dir_ / "-"));

  // The picture read from standard input is the file's, but for the title, which names no file.
  ASSERT_EQ(Kwc2hx({"preview", kSample, "-o", "p.svg", "--title", "Trainer"}).exitCode, 0);
  // Both runs are given the same title, since the default one depends on where the design came
  // from and the pictures could not be compared whole.
  const test::ProgramResult titled = Kwc2hxReading(sample, {"preview", "-", "-o", "-", "--title", "Trainer"});
  ASSERT_EQ(titled.exitCode, 0) << titled.err;
  EXPECT_EQ(titled.out, test::ReadWholeFile(dir_ / "p.svg"));
  EXPECT_THAT(titled.err, IsEmpty());
  const test::ProgramResult untitled = Kwc2hxReading(sample, {"preview", "-", "-o", "-"});
  ASSERT_EQ(untitled.exitCode, 0) << untitled.err;
  EXPECT_THAT(untitled.out, HasSubstr("<title>kwc2hx preview: "));
}

TEST_F(CommandLine, ConvertReadsStandardInput) {
  const fs::path sample = kSample;
  // The same Hangarix directory for both, so that even the project files' first lines are the same.
  const std::vector<std::string> options = {"--project", "trainer", "--hangarix-dir", "C:\\Projects",
                                            "--glb"};
  // Only the input and the output directory differ between the two commands; the options are
  // shared, so that any difference in the files comes from how the design was read.
  std::vector<std::string> fromFile = {"convert", kSample, "-o", "file"};
  fromFile.insert(fromFile.end(), options.begin(), options.end());
  std::vector<std::string> fromInput = {"convert", "-", "-o", "input"};
  fromInput.insert(fromInput.end(), options.begin(), options.end());

  const test::ProgramResult file = Kwc2hx(fromFile);
  ASSERT_EQ(file.exitCode, 0) << file.err;
  const test::ProgramResult input = Kwc2hxReading(sample, fromInput);
  ASSERT_EQ(input.exitCode, 0) << input.err;
  EXPECT_THAT(input.out, StartsWith("converted 9 parts, 294 polygons: "));
  // Compares names and bytes of all files written, the project and the model included. The two
  // directory names do not matter, as the keys are relative to each.
  EXPECT_EQ(Files(dir_ / "input"), Files(dir_ / "file"));
}

}  // namespace
}  // namespace kwc2hx
