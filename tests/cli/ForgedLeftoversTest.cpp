#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli/ProgramRun.h"
#include "files/FileIdentity.h"
#include "files/Journal.h"
#include "support/DesignBuilder.h"
#include "support/ExchangeEncoder.h"
#include "support/FileContents.h"

// What a run finds in its output directory under its own names may have been put there by someone
// else: links out of the directory, entries that are no files, journals naming files of other
// projects. Whatever it is, the run ends, touches nothing outside the directory and nothing of other
// projects, and the directory takes a plain conversion afterwards.

namespace kwc2hx {
namespace {

namespace fs = std::filesystem;
using test::IdentityOf;
using ::testing::HasSubstr;
using Step = Journal::Step;

const std::string kStaging = ".kwc2hx-staging-1-0-0";
const std::string kJournal = ".kwc2hx-journal";
const std::string kLock = ".kwc2hx-lock";
const std::string kPrivateBytes = "private: kept out of every project folder 5f0c2a\n";

// Far longer than a run of a two-part design takes, even with a slow disk's syncs.
constexpr std::chrono::seconds kPatience{10};
// Enough for a run of a small design, and less than a 3 GB journal read whole.
constexpr rlim_t kMemoryLimit = rlim_t{1} << 30;

using RunResult = test::WatchedRun;

// Runs the built program in `workDir`, killed after kPatience. A non-zero `memoryLimit` bounds its address
// space.
RunResult RunWithin(const fs::path& workDir, const std::vector<std::string>& args, rlim_t memoryLimit = 0) {
  return test::RunKwc2hxWatched(workDir, args, {kPatience, {}, memoryLimit});
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::set<std::string> FilesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

bool IsOwnName(const std::string& name) {
  return name.starts_with(".kwc2hx-");
}

// The permission bits of an entry, in octal: "644".
std::string ModeOf(const fs::path& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return "missing";
  std::ostringstream text;
  text << std::oct << (status.st_mode & 07777);
  return text.str();
}

// What a change to an entry would alter, links not followed: its kind, mode, inode and bytes (a link's
// target).
std::string Described(const fs::path& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return "missing";
  std::ostringstream text;
  text << ModeOf(path) << " inode " << status.st_ino << ' ';
  if (S_ISREG(status.st_mode)) {
    text << "file of " << status.st_size << " bytes";
    if (status.st_size < (1 << 20)) text << ' ' << std::hash<std::string>{}(test::ReadWholeFile(path));
  } else if (S_ISLNK(status.st_mode)) {
    text << "link to " << fs::read_symlink(path).string();
  } else {
    text << (S_ISDIR(status.st_mode) ? "directory" : "other");
  }
  return text.str();
}

// One line per entry under `root` that `keep` takes (by its path below `root`), all the way down or
// only in `root` itself.
std::string Snapshot(const fs::path& root, bool deep, const std::function<bool(const std::string&)>& keep) {
  std::map<std::string, std::string> entries;
  const auto take = [&](const fs::path& path) {
    const std::string name = path.lexically_relative(root).string();
    if (keep(name)) entries[name] = Described(path);
  };
  if (deep) {
    for (const auto& entry : fs::recursive_directory_iterator(root)) take(entry.path());
  } else {
    for (const auto& entry : fs::directory_iterator(root)) take(entry.path());
  }
  std::string lines;
  for (const auto& [name, description] : entries) lines += name + ": " + description + '\n';
  return lines;
}

// The file at `path` made again with the same bytes and time, as unpacking an archive makes it: a new file.
void Unpacked(const fs::path& path) {
  const std::string bytes = test::ReadWholeFile(path);
  const fs::file_time_type time = fs::last_write_time(path);
  // Made beside it first, so that it cannot get the old one's inode.
  const fs::path unpacked = path.string() + ".unpacked";
  WriteFile(unpacked, bytes);
  fs::last_write_time(unpacked, time);
  fs::rename(unpacked, path);
}

// An identity of no file here, in the form a real one has.
const FileIdentity kMadeUp = {FileIdentity::System::kPosix, 2049, 131, 4096, 1766998503123456789};

DesignDocument Parts(std::initializer_list<const char*> names, double size = 1) {
  std::vector<DesignPart> parts;
  for (const char* name : names) {
    parts.push_back(test::MakePart(
        name, {test::Point(0, 0, 0), test::Point(size, 0, 0), test::Point(0, size, 0)}, {{0, 1, 2}}));
  }
  return test::MakeDocument(std::move(parts));
}

// One case's directories: the output directory and a folder of the user's beside it.
struct Place {
  fs::path out;
  fs::path outside;
  std::vector<std::string> otherParts;  // the part and polygon files of the project "other" in `out`
};

std::string JournalText(std::vector<Journal::Entry> entries) {
  Journal journal;
  journal.folder = kStaging;
  journal.entries = std::move(entries);
  return journal.Text();
}

void WriteJournal(const Place& place, std::vector<Journal::Entry> entries) {
  WriteFile(place.out / kJournal, JournalText(std::move(entries)));
}

// A staging folder of the program's own making, holding `name` when one is given.
FileIdentity Stage(const Place& place, const std::string& name = "", const std::string& bytes = "") {
  fs::create_directories(place.out / kStaging);
  if (name.empty()) return {};
  WriteFile(place.out / kStaging / name, bytes);
  return IdentityOf(place.out / kStaging / name);
}

void LinkStagingOutside(const Place& place) {
  fs::create_directory_symlink("../outside", place.out / kStaging);
}

void MakeOutside(const fs::path& outside) {
  fs::create_directories(outside / "sub");
  WriteFile(outside / "trainer.hxa", "a project the user keeps elsewhere\r\n");
  WriteFile(outside / "private.hxp", kPrivateBytes);
  fs::permissions(outside / "private.hxp", fs::perms::owner_read | fs::perms::owner_write);
  WriteFile(outside / "readme.txt", "read me\n");
  WriteFile(outside / "sub/kept.hxc", "kept\n");
}

struct Forgery {
  const char* what;
  std::function<void(const Place&)> plant;
  bool lock = false;      // a forged lock: the run may refuse, naming it, and it is removed before the next
  bool succeeds = false;  // the first run must succeed too
  bool boundedMemory = false;  // the runs get no more memory than kMemoryLimit
};

class ForgedLeftovers : public test::ProgramTest {
 protected:
  ForgedLeftovers() : ProgramTest("forged") {}

  std::string Design(const std::string& name, const DesignDocument& document) const {
    const std::vector<std::byte> bytes = test::EncodeExchangeFile(SceneSettings{}, document);
    const fs::path path = dir_ / (name + ".kwc");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path.string();
  }

  void Convert(const std::string& design, const std::string& out, const char* project) const {
    const RunResult run =
        RunWithin(dir_, {"convert", design, "--output-dir", out, "--project", project, "--quiet"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
  }
};

const Forgery kForgeries[] = {
    {"the staging folder is a link to outside/", LinkStagingOutside},
    {"a journal replaces trainer.hxa from a staging folder that links to outside/",
     [](const Place& p) {
       LinkStagingOutside(p);
       WriteJournal(p, {{Step::kReplace, "trainer.hxa", IdentityOf(p.outside / "trainer.hxa"),
                         IdentityOf(p.out / "trainer.hxa")}});
     }},
    {"a journal of made-up identities replaces trainer.hxa from a staging folder that links to outside/",
     [](const Place& p) {
       LinkStagingOutside(p);
       WriteJournal(p, {{Step::kReplace, "trainer.hxa", kMadeUp, kMadeUp}});
     }},
    {"a journal writes private.hxp over from a staging folder that links to outside/",
     [](const Place& p) {
       LinkStagingOutside(p);
       WriteJournal(p, {{Step::kWriteOver, "private.hxp", IdentityOf(p.outside / "private.hxp"), kMadeUp}});
     }},
    {"a journal removes thesis.txt",
     [](const Place& p) {
       Stage(p);
       WriteJournal(p, {{Step::kRemove, "thesis.txt", {}, IdentityOf(p.out / "thesis.txt")}});
     }},
    {"a journal removes notes.txt by a made-up identity",
     [](const Place& p) {
       Stage(p);
       WriteJournal(p, {{Step::kRemove, "notes.txt", {}, kMadeUp}});
     }},
    // As an archive unpacked into the folder brings them: the identities are those of the files where the
    // journal was made, and unpacking makes new files. (A forger who knows the identities of the very
    // files here is a process of this user's, which the program does not defend against.)
    {"an unpacked journal replaces other.hxa with a staged file",
     [](const Place& p) {
       const FileIdentity staged = Stage(p, "other.hxa", "a forged project\r\n");
       WriteJournal(p, {{Step::kReplace, "other.hxa", staged, IdentityOf(p.out / "other.hxa")}});
       Unpacked(p.out / kStaging / "other.hxa");
       Unpacked(p.out / "other.hxa");
     }},
    {"an unpacked journal removes the part files of the project other",
     [](const Place& p) {
       Stage(p);
       std::vector<Journal::Entry> entries;
       for (const std::string& name : p.otherParts)
         entries.push_back({Step::kRemove, name, {}, IdentityOf(p.out / name)});
       WriteJournal(p, entries);
       for (const std::string& name : p.otherParts) Unpacked(p.out / name);
     }},
    {"a journal removes the lock",
     [](const Place& p) {
       Stage(p);
       WriteJournal(p, {{Step::kRemove, kLock, {}, kMadeUp}});
     }},
    {"a journal installs a staged journal that removes thesis.txt",
     [](const Place& p) {
       const FileIdentity staged = Stage(
           p, kJournal, JournalText({{Step::kRemove, "thesis.txt", {}, IdentityOf(p.out / "thesis.txt")}}));
       WriteJournal(p, {{Step::kInstall, kJournal, staged, {}}});
     }},
    {.what = "the lock is a FIFO",
     .plant = [](const Place& p) { ASSERT_EQ(::mkfifo((p.out / kLock).c_str(), 0644), 0); },
     .lock = true},
    {.what = "the lock is a link to outside/private.hxp",
     .plant = [](const Place& p) { fs::create_symlink("../outside/private.hxp", p.out / kLock); },
     .lock = true},
    {.what = "the lock is a directory",
     .plant = [](const Place& p) { fs::create_directory(p.out / kLock); },
     .lock = true},
    {.what = "the lock is a file of mode 000",
     .plant =
         [](const Place& p) {
           WriteFile(p.out / kLock, "");
           fs::permissions(p.out / kLock, fs::perms::none);
         },
     .lock = true},
    {"the journal is a directory",
     [](const Place& p) {
       fs::create_directory(p.out / kJournal);
       WriteFile(p.out / kJournal / "inside.hxp", "inside\n");
     }},
    {"the journal is a FIFO",
     [](const Place& p) { ASSERT_EQ(::mkfifo((p.out / kJournal).c_str(), 0644), 0); }},
    {"the journal is a link to outside/private.hxp",
     [](const Place& p) { fs::create_symlink("../outside/private.hxp", p.out / kJournal); }},
    {.what = "the journal is a sparse file of 3 GB",
     .plant =
         [](const Place& p) {
           WriteJournal(p, {{Step::kRemove, "thesis.txt", {}, IdentityOf(p.out / "thesis.txt")}});
           ASSERT_EQ(::truncate((p.out / kJournal).c_str(), off_t{3} << 30), 0);
         },
     .boundedMemory = true},
    {"a journal entry has a name of 5,000 bytes",
     [](const Place& p) {
       Stage(p);
       WriteJournal(p, {{Step::kReplace, std::string(4996, 'n') + ".hxc", kMadeUp, kMadeUp}});
     }},
    {"an older run's replaced/ in the staging folder holds a directory",
     [](const Place& p) {
       fs::create_directories(p.out / kStaging / "replaced/sub");
       WriteFile(p.out / kStaging / "replaced/sub/inside.hxp", "inside\n");
     }},
    {.what = "the journal is cut short: the run it is of stopped before its commit point",
     .plant =
         [](const Place& p) {
           const FileIdentity staged = Stage(p, "trainer.hxa", "staged\r\n");
           const std::string text =
               JournalText({{Step::kReplace, "trainer.hxa", staged, IdentityOf(p.out / "trainer.hxa")}});
           WriteFile(p.out / kJournal, text.substr(0, text.size() - 5));
         },
     .succeeds = true},
};

TEST_F(ForgedLeftovers, NothingOutsideTheDirectoryNorOfOtherProjectsChangesAndTheNextRunSucceeds) {
  // The directory every case starts from: the project being written, another project, a user's files.
  const std::string first = Design("first", Parts({"Fuselage", "Wing"}));
  const std::string second = Design("second", Parts({"Fuselage", "Rudder"}, 2));
  ASSERT_NO_FATAL_FAILURE(Convert(first, "template", "trainer"));
  const std::set<std::string> trainer = FilesIn(dir_ / "template");
  ASSERT_NO_FATAL_FAILURE(Convert(Design("other", Parts({"Tail", "Fin"})), "template", "other"));
  Place place;
  for (const std::string& name : FilesIn(dir_ / "template")) {
    if (!trainer.contains(name) && name != "other.hxa") place.otherParts.push_back(name);
  }
  ASSERT_FALSE(place.otherParts.empty());
  WriteFile(dir_ / "template/thesis.txt", "chapter one\n");
  WriteFile(dir_ / "template/notes.txt", "notes\n");
  fs::permissions(dir_ / "template/notes.txt",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  std::set<std::string> foreignNames;
  for (const std::string& name : FilesIn(dir_ / "template")) {
    if (!trainer.contains(name)) foreignNames.insert(name);
  }
  // What a plain conversion of the second design leaves, for telling an entry that should not be there.
  fs::copy(dir_ / "template", dir_ / "reference", fs::copy_options::recursive);
  ASSERT_NO_FATAL_FAILURE(Convert(second, "reference", "trainer"));
  std::set<std::string> expected = FilesIn(dir_ / "template");
  expected.merge(FilesIn(dir_ / "reference"));

  int number = 0;
  for (const Forgery& forgery : kForgeries) {
    for (const std::string command : {"convert", "recover"}) {
      SCOPED_TRACE(std::string(forgery.what) + ", then " + command);
      const std::string caseDir = "case-" + std::to_string(++number);
      const std::string out = caseDir + "/out";
      place.out = dir_ / out;
      place.outside = dir_ / caseDir / "outside";
      fs::create_directories(dir_ / caseDir);
      fs::copy(dir_ / "template", place.out, fs::copy_options::recursive);
      MakeOutside(place.outside);
      forgery.plant(place);

      const auto everything = [](const std::string&) { return true; };
      const auto foreign = [&](const std::string& name) { return foreignNames.contains(name); };
      const std::string outsideBefore = Snapshot(place.outside, true, everything);
      const std::string foreignBefore = Snapshot(place.out, false, foreign);
      const auto expectUntouched = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(Snapshot(place.outside, true, everything), outsideBefore);
        EXPECT_EQ(Snapshot(place.out, false, foreign), foreignBefore);
        for (const std::string& name : FilesIn(place.out)) {
          // A journal the program could not carry out is moved aside under a visible name, and what it had
          // staged beside it.
          if (!IsOwnName(name) && !name.starts_with("kwc2hx-journal-") &&
              !name.starts_with("kwc2hx-staged-")) {
            EXPECT_TRUE(expected.contains(name)) << name << " appeared in out/";
          }
        }
        for (const auto& entry : fs::recursive_directory_iterator(place.out)) {
          if (entry.is_regular_file() && !entry.is_symlink() && entry.file_size() < (1 << 20)) {
            EXPECT_THAT(test::ReadWholeFile(entry.path()), ::testing::Not(HasSubstr(kPrivateBytes)))
                << entry.path() << " holds the bytes of outside/private.hxp";
          }
        }
      };

      const rlim_t memory = forgery.boundedMemory ? kMemoryLimit : 0;
      const std::vector<std::string> convert = {"convert",   second,    "--output-dir", out,
                                                "--project", "trainer", "--quiet"};
      const RunResult forged =
          RunWithin(dir_, command == "convert" ? convert : std::vector<std::string>{"recover", out}, memory);
      EXPECT_TRUE(forged.endedInTime) << "still running after " << kPatience.count() << " s";
      if (forgery.succeeds) {
        EXPECT_EQ(forged.exitCode, 0) << forged.err;
      }
      if (forgery.lock && forged.exitCode != 0) {
        EXPECT_THAT(forged.err, HasSubstr(kLock));
      }
      expectUntouched("after the run that found the forgery");

      if (forgery.lock) fs::remove_all(place.out / kLock);
      const RunResult next = RunWithin(dir_, convert, memory);
      EXPECT_TRUE(next.endedInTime) << "still running after " << kPatience.count() << " s";
      EXPECT_EQ(next.exitCode, 0) << next.err;
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(place.out / "trainer.hxa")));
      expectUntouched("after the next plain conversion");
    }
  }
}

// A project its owner made private stays so when it is converted again: the files that take the old
// ones' places are born private (a new file gets what the user's umask gives it).
TEST_F(ForgedLeftovers, APrivateProjectStaysPrivate) {
  struct Case {
    const char* what;
    DesignDocument changed;
  };
  const Case cases[] = {
      {"the same parts in other shapes", Parts({"Fuselage", "Wing"}, 2)},
      {"a part more", Parts({"Fuselage", "Wing", "Rudder"})},
  };
  const std::string first = Design("first", Parts({"Fuselage", "Wing"}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string out = "private-" + std::to_string(&c - cases);
    ASSERT_NO_FATAL_FAILURE(Convert(first, out, "trainer"));
    const std::set<std::string> before = FilesIn(dir_ / out);
    for (const std::string& name : before)
      fs::permissions(dir_ / out / name, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_NO_FATAL_FAILURE(Convert(Design("changed", c.changed), out, "trainer"));
    for (const std::string& name : before) EXPECT_EQ(ModeOf(dir_ / out / name), "600") << name;
  }
}

// A run waiting for another one's lock hears a stop at once: Ctrl-C or SIGTERM ends it within a second,
// with nothing changed.
TEST_F(ForgedLeftovers, AWaitingRunStopsWithinASecondOfASignal) {
  const std::string design = Design("first", Parts({"Fuselage", "Wing"}));
  ASSERT_NO_FATAL_FAILURE(Convert(design, "out", "trainer"));
  // Another run holds the directory: the lock file, locked by this process.
  const int lock = ::open((dir_ / "out" / kLock).c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(lock, 0);
  ASSERT_EQ(::flock(lock, LOCK_EX), 0);
  const std::set<std::string> before = FilesIn(dir_ / "out");
  std::chrono::steady_clock::time_point signalled{};
  test::Watch watch{kPatience};
  watch.whileRunning = [&](pid_t pid, const fs::path& err) {
    if (signalled == std::chrono::steady_clock::time_point{} &&
        test::ReadWholeFile(err).find("waiting") != std::string::npos) {
      ::kill(pid, SIGTERM);
      signalled = std::chrono::steady_clock::now();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  };
  const RunResult run =
      test::RunKwc2hxWatched(dir_, {"convert", design, "--output-dir", "out", "--project", "trainer"}, watch);
  const auto ended = std::chrono::steady_clock::now();
  ::close(lock);
  ASSERT_NE(signalled, std::chrono::steady_clock::time_point{})
      << "it never said it was waiting: " << run.err;
  EXPECT_TRUE(run.endedInTime);
  EXPECT_EQ(run.exitCode, 130) << run.err;
  EXPECT_LT(ended - signalled, std::chrono::seconds(1));
  EXPECT_EQ(FilesIn(dir_ / "out"), before);
}

// A file at a project's name far larger than a project can be is not read: the run takes the time and
// memory of what is legitimately there, names the file in a warning and leaves it.
TEST_F(ForgedLeftovers, AHugeFileAtAProjectsNameIsNotRead) {
  const std::string design = Design("first", Parts({"Fuselage", "Wing"}));
  ASSERT_NO_FATAL_FAILURE(Convert(design, "out", "trainer"));
  const fs::path big = dir_ / "out" / "big.hxa";
  WriteFile(big, "");
  ASSERT_EQ(::truncate(big.c_str(), off_t{3} << 30), 0);
  const RunResult run =
      RunWithin(dir_, {"convert", design, "--output-dir", "out", "--project", "trainer"}, kMemoryLimit);
  EXPECT_TRUE(run.endedInTime);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.err, HasSubstr("big.hxa was not read"));
  EXPECT_EQ(fs::file_size(big), std::uintmax_t{3} << 30);
}

}  // namespace
}  // namespace kwc2hx
