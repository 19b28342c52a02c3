#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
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
#include "texts/CompiledTexts.h"
#include "texts/Message.h"
#include "texts/TextId.h"

extern char** environ;

// An output directory that other users may write into as well, like /tmp: a folder of mode 1777, where
// only an entry's owner may rename over it or remove it. What another user put there is never replaced,
// followed, moved or carried out; a run that cannot finish for it ends before its commit point with nothing
// changed. The runs are of two users that are not root, as root may rename over anything.

namespace kwc2hx {
namespace {

namespace fs = std::filesystem;
using test::IdentityOf;
using ::testing::HasSubstr;

const std::string kJournal = ".kwc2hx-journal";
const std::string kStagingPrefix = ".kwc2hx-staging-";
const std::string kTheirStaging = ".kwc2hx-staging-1-0-0";

// Far longer than any run here takes, even with a slow disk's syncs.
constexpr std::chrono::seconds kPatience{10};

struct Account {
  uid_t uid = 0;
  gid_t gid = 0;
};

// The users the runs are made as, and why there are none.
struct Accounts {
  Account writer;  // converts into the shared folder
  Account other;   // leaves entries there
  std::string setpriv;
  std::string missing;
};

std::optional<std::string> FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string folders = std::string(path != nullptr ? path : "") + ":/usr/sbin:/sbin:/usr/bin:/bin";
  std::istringstream split(folders);
  for (std::string folder; std::getline(split, folder, ':');) {
    if (folder.empty()) continue;
    const fs::path candidate = fs::path(folder) / name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return std::nullopt;
}

std::optional<Account> AccountNamed(const char* name) {
  const passwd* entry = ::getpwnam(name);
  if (entry == nullptr) return std::nullopt;
  return Account{entry->pw_uid, entry->pw_gid};
}

// The user `name`, made when missing. Users are kept afterwards: the cases run as programs of their
// own, maybe at the same time, and another may be using them. A useradd that loses a race with one of
// those fails, and the user is there all the same.
std::optional<Account> UserMadeOnce(const char* name, const std::string& useradd) {
  for (int attempt = 0; attempt < 20; ++attempt) {
    if (std::optional<Account> account = AccountNamed(name)) return account;
    const std::string command =
        useradd + " --system --no-create-home --shell /usr/sbin/nologin " + name + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return AccountNamed(name);
}

Accounts MakeAccounts() {
  Accounts accounts;
  if (::geteuid() != 0) {
    accounts.missing = "the runs of other users need root to make them";
    return accounts;
  }
  const std::optional<std::string> useradd = FindProgram("useradd");
  const std::optional<std::string> setpriv = FindProgram("setpriv");
  if (!useradd || !setpriv) {
    accounts.missing = "useradd and setpriv are needed for the runs of other users";
    return accounts;
  }
  accounts.setpriv = *setpriv;
  const std::optional<Account> writer = UserMadeOnce("kwc2hx-writer", *useradd);
  const std::optional<Account> other = UserMadeOnce("kwc2hx-other", *useradd);
  if (!writer || !other || writer->uid == 0 || other->uid == 0) {
    accounts.missing = "the users kwc2hx-writer and kwc2hx-other cannot be made";
    return accounts;
  }
  accounts.writer = *writer;
  accounts.other = *other;
  return accounts;
}

const Accounts& TheAccounts() {
  static const Accounts accounts = MakeAccounts();
  return accounts;
}

using RunResult = test::WatchedRun;

// Runs the built program as `user` in `workDir`, killed after kPatience. `whileRunning` is called again
// and again until it ends, with the run's process.
RunResult RunAs(const Account& user, const fs::path& workDir, const std::vector<std::string>& args,
                const std::function<void(pid_t)>& whileRunning = {}) {
  test::Watch watch{kPatience};
  watch.before = {TheAccounts().setpriv, "--reuid=" + std::to_string(user.uid),
                  "--regid=" + std::to_string(user.gid), "--clear-groups"};
  if (whileRunning) watch.whileRunning = [&](pid_t pid, const fs::path&) { whileRunning(pid); };
  return test::RunKwc2hxWatched(workDir, args, watch);
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

void SetMode(const fs::path& path, mode_t mode) {
  ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

// The entry itself becomes `user`'s, a link too: as if they had made it.
void GiveTo(const fs::path& path, const Account& user) {
  ASSERT_EQ(::lchown(path.c_str(), user.uid, user.gid), 0) << path;
}

std::set<std::string> FilesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// What a change to an entry would alter, links not followed: its kind, owner, mode, inode and bytes (a
// link's target).
std::string Described(const fs::path& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return "missing";
  std::ostringstream text;
  text << "user " << status.st_uid << " mode " << std::oct << (status.st_mode & 07777) << std::dec
       << " inode " << status.st_ino << ' ';
  if (S_ISREG(status.st_mode)) {
    text << "file of " << status.st_size << " bytes " << std::hash<std::string>{}(test::ReadWholeFile(path));
  } else if (S_ISLNK(status.st_mode)) {
    text << "link to " << fs::read_symlink(path).string();
  } else {
    text << (S_ISDIR(status.st_mode) ? "directory" : "other");
  }
  return text.str();
}

using Entries = std::map<std::string, std::string>;  // each entry's name and what it is

Entries EntriesOf(const fs::path& folder) {
  Entries entries;
  for (const auto& entry : fs::directory_iterator(folder))
    entries[entry.path().filename().string()] = Described(entry.path());
  return entries;
}

// The entries of `folder` that are not as `expected` has them, one line each; empty when none.
std::string ChangesFrom(const Entries& expected, const fs::path& folder) {
  const Entries now = EntriesOf(folder);
  std::string lines;
  for (const auto& [name, description] : expected) {
    const auto found = now.find(name);
    if (found == now.end()) {
      lines += name + ": gone, was " + description + '\n';
    } else if (found->second != description) {
      lines += name + ": " + found->second + ", was " + description + '\n';
    }
  }
  for (const auto& [name, description] : now) {
    if (!expected.contains(name)) lines += name + ": new, " + description + '\n';
  }
  return lines;
}

DesignDocument Parts(std::initializer_list<const char*> names) {
  std::vector<DesignPart> parts;
  for (const char* name : names) {
    parts.push_back(test::MakePart(name, {test::Point(0, 0, 0), test::Point(1, 0, 0), test::Point(0, 1, 0)},
                                   {{0, 1, 2}}));
  }
  return test::MakeDocument(std::move(parts));
}

// `parts` parts of `polygons` triangles each: a project of parts * (polygons + 1) + 1 files, whose
// bytes follow `size`.
DesignDocument Large(int parts, int polygons, double size) {
  std::vector<DesignPart> list;
  for (int number = 0; number < parts; ++number) {
    std::vector<DesignPoint> points;
    std::vector<std::vector<std::uint32_t>> triangles;
    for (int i = 0; i < polygons; ++i) {
      const auto first = static_cast<std::uint32_t>(points.size());
      points.push_back(test::Point(i * size, number, 0));
      points.push_back(test::Point(i * size + size, number, 0));
      points.push_back(test::Point(i * size, number + size, 0));
      triangles.push_back({first, first + 1, first + 2});
    }
    list.push_back(test::MakePart("Part " + std::to_string(number), std::move(points), triangles));
  }
  return test::MakeDocument(std::move(list));
}

class SharedFolder : public test::ProgramTest {
 protected:
  SharedFolder() : ProgramTest("shared") {}

  void SetUp() override {
    ProgramTest::SetUp();
    if (!TheAccounts().missing.empty()) GTEST_SKIP() << TheAccounts().missing;
    for (fs::path folder = dir_.parent_path(); folder != folder.root_path(); folder = folder.parent_path()) {
      struct stat status {};
      if (::stat(folder.c_str(), &status) != 0 || (status.st_mode & S_IXOTH) == 0)
        GTEST_SKIP() << folder << " is closed to other users: set TMPDIR to a folder they can reach";
    }
    writer_ = TheAccounts().writer;
    other_ = TheAccounts().other;
    // Both users reach the designs and the folders below.
    SetMode(dir_, 0755);
  }

  // A folder open to all; by default like /tmp, where entries are removed or renamed over by their owners
  // only.
  fs::path OpenFolder(const std::string& name, mode_t mode = 01777) const {
    fs::create_directory(dir_ / name);
    SetMode(dir_ / name, mode);
    return dir_ / name;
  }

  std::string Design(const std::string& name, const DesignDocument& document) const {
    const std::vector<std::byte> bytes = test::EncodeExchangeFile(SceneSettings{}, document);
    const fs::path path = dir_ / (name + ".kwc");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    SetMode(path, 0644);
    return path.string();
  }

  RunResult Convert(const std::string& design, const fs::path& out, const char* project,
                    const std::function<void(pid_t)>& whileRunning = {}) const {
    return RunAs(writer_, dir_,
                 {"convert", design, "--output-dir", out.string(), "--project", project, "--quiet"},
                 whileRunning);
  }

  Account writer_;
  Account other_;
};

// Another user's entry at a name the run is to write cannot be renamed over here: the run ends before its
// commit point, naming it, with nothing changed. A new part file's name is looked at again when the file
// is staged, as another user may have taken it after the run read the folder.
TEST_F(SharedFolder, AnotherUsersEntryAtATargetEndsTheRunBeforeItChangesAnything) {
  struct Case {
    const char* what;
    std::string planted;  // the other user's entry
    bool link;            // a link to a file of theirs, else a file of theirs that anyone may write
    bool whileStaging;    // made once the run has begun staging, else before the run
    const char* project;
    DesignDocument design;
  };
  // Enough files before the part that a part more adds that the link is there before its turn; each of
  // them differs from the first run's, as a file found the same is not staged at all.
  DesignDocument withRudder = Large(19, 50, 2);
  withRudder.parts.push_back(Parts({"Rudder"}).parts.front());
  const Case cases[] = {
      {"a link at the part file that a part more adds, made while the run stages", "Rudder.hxc", true, true,
       "trainer", withRudder},
      {"a file at the project file of a project not there yet", "glider.hxa", false, false, "glider",
       Parts({"Fuselage", "Wing"})},
  };
  const std::string trainer = Design("trainer", Large(19, 50, 1));
  fs::create_directory(dir_ / "theirs");
  WriteFile(dir_ / "theirs/notes.hxc", "the other user's notes\r\n");
  ASSERT_NO_FATAL_FAILURE(GiveTo(dir_ / "theirs/notes.hxc", other_));
  ASSERT_NO_FATAL_FAILURE(GiveTo(dir_ / "theirs", other_));
  const Entries theirs = EntriesOf(dir_ / "theirs");

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path shared = OpenFolder("shared-" + std::to_string(&c - cases));
    const RunResult first = Convert(trainer, shared, "trainer");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    Entries expected = EntriesOf(shared);
    const fs::path planted = shared / c.planted;
    const auto plant = [&] {
      if (c.link) {
        fs::create_symlink(dir_ / "theirs/notes.hxc", planted);
      } else {
        // Writable by all, so that only the folder's rule keeps it from being renamed over.
        WriteFile(planted, "the other user's own glider\r\n");
        SetMode(planted, 0666);
      }
      GiveTo(planted, other_);
      expected[c.planted] = Described(planted);
    };
    bool stagingSeen = false;
    // The run is held while the entry is made, hundreds of files before the one it takes the name of.
    const auto plantOnceStaging = [&](pid_t run) {
      if (stagingSeen) return;
      for (const std::string& name : FilesIn(shared)) stagingSeen |= name.starts_with(kStagingPrefix);
      if (!stagingSeen) return;
      ::kill(run, SIGSTOP);
      plant();
      ::kill(run, SIGCONT);
    };
    if (!c.whileStaging) {
      ASSERT_NO_FATAL_FAILURE(plant());
    }

    const std::string design = Design(c.project, c.design);
    const RunResult run = Convert(design, shared, c.project,
                                  c.whileStaging ? std::function<void(pid_t)>(plantOnceStaging) : nullptr);
    EXPECT_TRUE(run.endedInTime);
    if (c.whileStaging) {
      ASSERT_TRUE(stagingSeen) << "the run ended before it staged a file: " << run.err;
    }
    EXPECT_NE(run.exitCode, 0);
    EXPECT_THAT(run.err, HasSubstr(c.planted));
    // The old project as it was, the other user's entry, and no journal or staging folder left.
    EXPECT_EQ(ChangesFrom(expected, shared), "");
    EXPECT_EQ(ChangesFrom(theirs, dir_ / "theirs"), "");

    fs::remove(planted);
    const RunResult next = Convert(design, shared, c.project);
    EXPECT_EQ(next.exitCode, 0) << next.err;
    struct stat status {};
    ASSERT_EQ(::lstat(planted.c_str(), &status), 0) << c.planted << " is not written";
    EXPECT_TRUE(S_ISREG(status.st_mode)) << c.planted;
    EXPECT_EQ(status.st_uid, writer_.uid) << c.planted;
    EXPECT_EQ(ChangesFrom(theirs, dir_ / "theirs"), "");
  }
}

// A journal is carried out only when it is the user's own: one of another user's, there beside their
// staging folder, is theirs to finish, whatever it says, and is not moved aside either, even where the
// folder would let this user move it.
TEST_F(SharedFolder, AnotherUsersJournalIsNotActedOn) {
  struct Case {
    const char* what;
    mode_t folderMode;
    mode_t journalMode;
  };
  const Case cases[] = {
      {"a folder like /tmp, a journal the user may not write", 01777, 0644},
      {"a folder like /tmp, a journal the user may write", 01777, 0666},
      {"a folder open to all without the owners' rule, a journal the user may not write", 0777, 0644},
  };
  const std::string trainer = Design("trainer", Parts({"Fuselage", "Wing"}));
  int number = 0;
  for (const Case& c : cases) {
    for (const std::string command : {"convert", "recover"}) {
      SCOPED_TRACE(std::string(c.what) + ", then " + command);
      const fs::path shared = OpenFolder("shared-" + std::to_string(++number), c.folderMode);
      const RunResult first = Convert(trainer, shared, "trainer");
      ASSERT_EQ(first.exitCode, 0) << first.err;
      fs::create_directory(shared / kTheirStaging);
      SetMode(shared / kTheirStaging, 0700);
      ASSERT_NO_FATAL_FAILURE(GiveTo(shared / kTheirStaging, other_));
      Journal journal;
      journal.folder = kTheirStaging;
      journal.entries = {{Journal::Step::kRemove, "trainer.hxa", {}, IdentityOf(shared / "trainer.hxa")}};
      WriteFile(shared / kJournal, journal.Text());
      SetMode(shared / kJournal, c.journalMode);
      ASSERT_NO_FATAL_FAILURE(GiveTo(shared / kJournal, other_));
      const Entries before = EntriesOf(shared);

      const RunResult run = command == "convert" ? Convert(trainer, shared, "trainer")
                                                 : RunAs(writer_, dir_, {"recover", shared.string()});
      EXPECT_TRUE(run.endedInTime);
      EXPECT_NE(run.exitCode, 0);
      EXPECT_THAT(run.err, HasSubstr((shared / kJournal).string()));
      EXPECT_THAT(run.err,
                  HasSubstr(EnglishText(Message("IDS_ANOTHER_USERS_JOURNAL"_text, {shared.string() + "/"}))));
      EXPECT_EQ(ChangesFrom(before, shared), "");
    }
  }
}

// Where an old file was private, the file staged to replace it is private from its first moment: the
// staging folder is the user's alone, and still the old file's mode is kept at every step.
TEST_F(SharedFolder, StagedFilesAreBornPrivate) {
  const fs::path out = dir_ / "private";
  fs::create_directory(out);
  ASSERT_NO_FATAL_FAILURE(GiveTo(out, writer_));
  const RunResult first = Convert(Design("first", Large(20, 50, 1)), out, "trainer");
  ASSERT_EQ(first.exitCode, 0) << first.err;
  const std::set<std::string> old = FilesIn(out);
  for (const std::string& name : old) SetMode(out / name, 0600);

  std::size_t looks = 0;          // looks that found staged files replacing old ones
  std::set<std::string> wrong;    // "NAME MODE" of each staged file not born private, and the like
  std::set<std::string> folders;  // the staging folders seen
  const auto look = [&](pid_t) {
    for (const auto& entry : fs::directory_iterator(out)) {
      const std::string name = entry.path().filename().string();
      struct stat status {};
      if (::lstat(entry.path().c_str(), &status) != 0) continue;  // gone since it was listed
      if (name == kJournal && status.st_uid != writer_.uid)
        wrong.insert("the journal of user " + std::to_string(status.st_uid));
      if (!name.starts_with(kStagingPrefix)) continue;
      folders.insert(name);
      if ((status.st_mode & 07777) != 0700 || status.st_uid != writer_.uid) {
        std::ostringstream text;
        text << name << " of user " << status.st_uid << " mode " << std::oct << (status.st_mode & 07777);
        wrong.insert(text.str());
      }
      bool found = false;
      std::error_code error;
      for (auto staged = fs::recursive_directory_iterator(entry.path(), error);
           !error && staged != fs::recursive_directory_iterator(); staged.increment(error)) {
        const std::string stagedName = staged->path().filename().string();
        if (!old.contains(stagedName) || ::lstat(staged->path().c_str(), &status) != 0) continue;
        found = true;
        if ((status.st_mode & 07777) != 0600) {
          std::ostringstream text;
          text << stagedName << " mode " << std::oct << (status.st_mode & 07777);
          wrong.insert(text.str());
        }
      }
      if (found) ++looks;
    }
  };
  const RunResult run = Convert(Design("second", Large(20, 50, 2)), out, "trainer", look);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(wrong, ::testing::IsEmpty());
  EXPECT_GT(looks, 0u) << "the run was over before a staged file was seen; folders seen: " << folders.size();
  for (const std::string& name : old) {
    struct stat status {};
    ASSERT_EQ(::lstat((out / name).c_str(), &status), 0) << name;
    EXPECT_EQ(status.st_mode & 07777, 0600u) << name;
  }
}

}  // namespace
}  // namespace kwc2hx
