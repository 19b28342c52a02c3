// A run stopped dead at every step in turn, as by a kill or a power cut, and then recovered, leaves
// exactly the old project or exactly the new one, and nothing of its own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "files/Recovery.h"
#include "files/StopRequest.h"
#include "files/WriteError.h"
#include "support/DesignBuilder.h"
#include "support/MemoryFileSystem.h"
#include "writer/ProjectWriter.h"

namespace kwc2hx {
namespace {

using test::MakePart;
using test::MemoryFileSystem;
using test::Point;
using test::SimulatedCrash;
using ::testing::HasSubstr;

const OutputSettings kSettings{"C:\\out\\", "glider", "Glider"};
const OutputSettings kOther{"C:\\out\\", "other", "Other"};

DesignDocument Design(const std::vector<std::pair<std::string, int>>& parts, double x) {
  DesignDocument document;
  for (const auto& [name, polygons] : parts) {
    std::vector<std::vector<std::uint32_t>> faces(static_cast<std::size_t>(polygons), {0});
    document.parts.push_back(MakePart(name, {Point(x, 1, 2)}, faces, Point(x, 0, 0)));
  }
  return document;
}

void Write(MemoryFileSystem& sink, const DesignDocument& document,
           const OutputSettings& settings = kSettings) {
  ProgressDisplay progress;
  std::vector<Message> warnings;
  WriteProject(settings, document, sink, progress, warnings);
}

// The design written whole: every part, 30 to a project, in one transaction.
void WriteWhole(MemoryFileSystem& sink, const DesignDocument& document) {
  ProjectPlan plan(document, ProjectPlan::Keep::kAllParts);
  ProgressDisplay progress;
  std::vector<Message> warnings;
  WriteProject(kSettings, plan, sink, progress, warnings);
}

// `count` parts, a "Wing" of two polygons in each project so that its stem moves on from one to the next,
// the rest without polygons to keep the runs short.
DesignDocument ManyParts(int count, double x) {
  std::vector<std::pair<std::string, int>> parts;
  for (int i = 0; i < count; ++i) {
    std::string name = i % 31 == 0 ? "Wing" : "P";
    if (i % 31 != 0) name += std::to_string(i);
    parts.emplace_back(name, i % 31 == 0 ? 2 : 0);
  }
  return Design(parts, x);
}

// Nothing of the writer's own is left: no staging folder, no journal.
void ExpectNothingHidden(const MemoryFileSystem& sink, int step) {
  EXPECT_TRUE(sink.directories.empty()) << step;
  for (const auto& [path, file] : sink.files)
    EXPECT_THAT(path, ::testing::Not(HasSubstr(".kwc2hx-"))) << step;
}

struct Mode {
  const char* name;
  bool powerCut;
  bool everyChangeOnDisk;  // the file system wrote its log of entries after the last sync as well
  bool heldOpen;           // Hangarix holds the old project file open: it is written over in place
};

// Every step of writing `fresh` over `old`, beside another project, stopped dead in each mode.
void EveryStepStoppedDead(const DesignDocument& old, const DesignDocument& fresh, bool whole) {
  const DesignDocument other = Design({{"Fuselage", 2}}, 9);
  const auto write = [whole](MemoryFileSystem& sink, const DesignDocument& document) {
    if (whole) {
      WriteWhole(sink, document);
    } else {
      Write(sink, document);
    }
  };
  const auto prepared = [&](MemoryFileSystem& sink, bool held) {
    Write(sink, other, kOther);
    write(sink, old);
    sink.files["C:\\out\\glider.hxa"].held = held;
    sink.SyncEverything();
    sink.operations = 0;
  };

  const Mode modes[] = {
      {"kill", false, false, false},
      {"kill, the project file held open", false, false, true},
      {"power cut", true, false, false},
      {"power cut, entries on the disk ahead of the data", true, true, false},
      {"power cut, the project file held open", true, true, true},
  };
  for (const Mode& mode : modes) {
    SCOPED_TRACE(mode.name);
    MemoryFileSystem start;
    prepared(start, mode.heldOpen);
    MemoryFileSystem clean = start;
    const MemoryFileSystem::Contents before = clean.Snapshot();
    write(clean, fresh);
    const MemoryFileSystem::Contents after = clean.Snapshot();
    const int steps = clean.operations;
    ASSERT_GT(steps, 40);

    int endedOld = 0;
    int endedNew = 0;
    // One step beyond the last: the power goes right after the run said it was done.
    for (int step = 1; step <= steps + 1; ++step) {
      MemoryFileSystem sink = start;
      sink.crashAt = step;
      bool finished = false;
      try {
        write(sink, fresh);
        finished = true;
      } catch (const SimulatedCrash&) {
      } catch (const WriteError&) {
        // Reported while the process died: what counts is what the disk holds.
      }
      sink.Restart(mode.powerCut, mode.everyChangeOnDisk ? sink.ChangesSinceSync() : 0);
      RecoverDirectory("C:\\out\\", sink);
      const MemoryFileSystem::Contents now = sink.Snapshot();
      ExpectNothingHidden(sink, step);
      if (now == before) {
        ++endedOld;
        EXPECT_FALSE(finished) << step << ": a run that said it was done left the old project";
      } else if (now == after) {
        ++endedNew;
      } else {
        ADD_FAILURE() << "step " << step << " of " << steps << " left neither the old nor the new project";
      }
    }
    EXPECT_GT(endedOld, 0);
    EXPECT_GT(endedNew, 0);
  }
}

TEST(CrashSafety, EveryStepStoppedDeadEndsInTheOldOrTheNewProject) {
  // The new design drops a part and changes every coordinate: old and new differ in names and bytes.
  // Written whole, three projects shrink to two: the third goes with its files in the same transaction.
  struct Scenario {
    const char* name;
    DesignDocument old;
    DesignDocument fresh;
    bool whole;
  };
  // Only the files that differ are staged: the wing's stay as they are while the tail's change, one of
  // them new, and a part's files go.
  DesignDocument tailChanged = Design({{"Wing", 3}, {"Tail", 2}}, 1);
  tailChanged.parts[1] = Design({{"Tail", 3}}, 5).parts[0];
  const Scenario scenarios[] = {
      {"one project", Design({{"Wing", 3}, {"Tail", 2}, {"Gone", 2}}, 1),
       Design({{"Wing", 2}, {"Tail", 3}, {"New", 1}}, 5), false},
      {"unchanged files beside changed ones", Design({{"Wing", 3}, {"Tail", 2}, {"Gone", 2}}, 1), tailChanged,
       false},
      {"a design written whole, three projects to two", ManyParts(61, 1), ManyParts(31, 5), true},
  };
  for (const Scenario& scenario : scenarios) {
    SCOPED_TRACE(scenario.name);
    EveryStepStoppedDead(scenario.old, scenario.fresh, scenario.whole);
  }
}

// The next conversion, not only a recovery of its own, finds what an interrupted one left.
TEST(CrashSafety, TheNextRunFinishesOrUndoesAnInterruptedOne) {
  const DesignDocument old = Design({{"Wing", 3}, {"Gone", 2}}, 1);
  const DesignDocument fresh = Design({{"Wing", 2}, {"New", 1}}, 5);
  MemoryFileSystem clean;
  Write(clean, old);
  Write(clean, fresh);
  const int steps = clean.operations;
  const MemoryFileSystem::Contents after = clean.Snapshot();
  for (int step = 1; step <= steps; step += 3) {
    MemoryFileSystem sink;
    Write(sink, old);
    sink.SyncEverything();
    sink.operations = 0;
    sink.crashAt = sink.operations + step;
    try {
      Write(sink, fresh);
    } catch (const SimulatedCrash&) {
    } catch (const WriteError&) {
    }
    sink.Restart(true);
    Write(sink, fresh);
    EXPECT_TRUE(sink.Snapshot() == after) << step;
    ExpectNothingHidden(sink, step);
  }
}

// Ctrl-C while the files are staged stops the run with nothing changed; the display is closed.
TEST(CrashSafety, AStopAskedForWhileStagingChangesNothing) {
  class StopAtStep : public ProgressDisplay {
   public:
    explicit StopAtStep(int step) : step_(step) {}
    void Step() override {
      if (--step_ == 0) RequestStop();
    }
    void Close() override { closed = true; }
    bool closed = false;

   private:
    int step_;
  };
  const DesignDocument old = Design({{"Wing", 3}}, 1);
  const DesignDocument fresh = Design({{"Wing", 2}, {"New", 2}}, 5);
  for (const int step : {1, 3, 6}) {
    MemoryFileSystem sink;
    Write(sink, old);
    const MemoryFileSystem::Contents before = sink.Snapshot();
    StopAtStep progress(step);
    std::vector<Message> warnings;
    EXPECT_THROW(WriteProject(kSettings, fresh, sink, progress, warnings), Interrupted) << step;
    ClearStopRequest();
    EXPECT_TRUE(sink.Snapshot() == before) << step;
    EXPECT_TRUE(progress.closed) << step;
    ExpectNothingHidden(sink, step);
  }
}

// A second run waits for the first, saying so; one that waits in vain changes nothing.
TEST(CrashSafety, ARunWaitsForAnotherInTheSameDirectory) {
  class Notices : public ProgressDisplay {
   public:
    void Notice(const Message& text) override { notices.push_back(EnglishText(text)); }
    void Waiting() override { ++waits; }
    std::vector<std::string> notices;
    int waits = 0;
  };
  const DesignDocument design = Design({{"Wing", 1}}, 1);
  MemoryFileSystem sink;
  sink.heldByAnotherRun = 3;
  Notices progress;
  std::vector<Message> warnings;
  WriteProject(kSettings, design, sink, progress, warnings);
  EXPECT_THAT(progress.notices, ::testing::ElementsAre("waiting for another conversion into C:\\out\\ ..."));
  EXPECT_EQ(progress.waits, 3) << "the window is kept answering at every look";
  EXPECT_TRUE(sink.Has("C:\\out\\glider.hxa"));

  // The window's Cancel while waiting: the run ends with nothing changed.
  class CancelWhileWaiting : public ProgressDisplay {
   public:
    void Waiting() override { RequestStop(); }
  };
  MemoryFileSystem held;
  held.heldByAnotherRun = 5;
  CancelWhileWaiting cancelling;
  EXPECT_THROW(WriteProject(kSettings, design, held, cancelling, warnings), Interrupted);
  ClearStopRequest();
  EXPECT_TRUE(held.files.empty());

  MemoryFileSystem busy;
  busy.heldByAnotherRun = -1;
  try {
    WriteProject(kSettings, design, busy, progress, warnings);
    ADD_FAILURE() << "no error";
  } catch (const WriteError& e) {
    EXPECT_STREQ(
        e.what(),
        "cannot write C:\\out\\: another conversion into it was still running after 60 s; nothing in "
        "C:\\out\\ was changed");
  }
  EXPECT_TRUE(busy.files.empty());
}

}  // namespace
}  // namespace kwc2hx
