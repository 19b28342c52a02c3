#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/FileIdentity.h"

namespace kwc2hx {

// What a run does to the output directory once its project is staged, written down before the first
// change: the commit point. A run that stops after it is carried forward by the next one; every step
// is safe to take again. Names are the platform's names of entries of the output directory. Each entry
// is bound to the files it acts on: the staged file by the identity it had when the journal was written,
// the old file by the identity the run saw; a step whose file is no longer that one is not taken.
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
    FileIdentity staged = {};  // none for kRemove
    FileIdentity old = {};     // none for kInstall
    bool operator==(const Entry&) const = default;
  };

  std::string folder;  // the staging folder's name in the output directory
  std::vector<Entry> entries;

  // The journal's bytes: a line per entry, closed by a line with their number and a checksum of
  // everything before it, so that a journal cut short by a crash is known for one.
  std::string Text() const;

  // What the bytes of a file at the journal's name are.
  enum class Reading {
    kWhole,     // a whole journal of this version: Parse gives it
    kCutShort,  // this version's first line, but no whole journal: the run stopped before its commit point
    kOlder,     // a whole journal of the version before entries were bound to their files
    kNotOne,    // anything else
  };
  static Reading Read(std::string_view text);
  // Nothing unless Read(text) is kWhole.
  static std::optional<Journal> Parse(std::string_view text);

  // The most bytes a journal of `entries` entries can have: each entry's line holds a name of at most
  // kMaxNameBytes, every byte of it written as %XX at worst, and two identities.
  static std::size_t MaxBytes(std::size_t entries);

  bool operator==(const Journal&) const = default;
};

}  // namespace kwc2hx
