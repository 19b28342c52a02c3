#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kwc2hx {

// What a run does to the output directory once its project is staged, written down before the first
// change: the commit point. A run that stops after it is carried forward by the next one; every step
// is safe to take again. Names are the platform's names of entries of the output directory.
struct Journal {
  enum class Step {
    kInstall,    // the staged file takes a name that was free
    kReplace,    // the staged file takes the place of the old file of that name
    kWriteOver,  // the old file, held open by another program, gets the staged file's bytes in place
    kRemove,     // an old file of the replaced project that the new one does not have
  };
  struct Entry {
    Step step;
    std::string name;
    bool operator==(const Entry&) const = default;
  };

  std::string folder;  // the staging folder's name in the output directory
  std::vector<Entry> entries;

  // The journal's bytes: a line per entry, closed by a line with their number and a checksum of
  // everything before it, so that a journal cut short by a crash is known for one.
  std::string Text() const;
  // Nothing when `text` is no whole journal.
  static std::optional<Journal> Parse(std::string_view text);

  bool operator==(const Journal&) const = default;
};

// The names of the writer's own entries in an output directory; all begin with this, and no project's
// file does.
inline constexpr std::string_view kOwnEntryPrefix = ".kwc2hx-";
inline constexpr std::string_view kJournalName = ".kwc2hx-journal";
inline constexpr std::string_view kLockName = ".kwc2hx-lock";
inline constexpr std::string_view kStagingPrefix = ".kwc2hx-staging-";

}  // namespace kwc2hx
