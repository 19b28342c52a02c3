#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kwc2hx {

// The names of the program's own entries in an output directory. All begin with kOwnEntryPrefix, in
// any letter case, and no file the program carries does.
inline constexpr std::string_view kOwnEntryPrefix = ".kwc2hx-";
inline constexpr std::string_view kJournalName = ".kwc2hx-journal";
inline constexpr std::string_view kLockName = ".kwc2hx-lock";
inline constexpr std::string_view kStagingPrefix = ".kwc2hx-staging-";
// What an older version wrote beside a single file while it replaced it.
inline constexpr std::string_view kReplacingPrefix = ".kwc2hx-replacing-";

// The longest name of one entry the program writes or acts on, in bytes: what Linux allows one name,
// and more than Windows' 255 characters take in its code page.
inline constexpr std::size_t kMaxNameBytes = 255;

// True for one of the program's own names, in any letter case.
bool IsOwnName(std::string_view name);

// True for a name a committed run may put in place or remove: one entry of the directory itself (no
// separator, not "." or ".."), no control character, at most kMaxNameBytes, not one of the program's own
// names, and of a kind the program writes into a project's directory: a project, part or polygon file,
// or a picture or model beside them.
bool IsCarriedName(std::string_view name);

// The visible name a journal that is not to be carried out is moved aside to, from the local time
// `stamp` ("2026-12-29T10-15-03") and, when that is taken, a number:
// "kwc2hx-journal-2026-12-29T10-15-03.txt", "kwc2hx-journal-2026-12-29T10-15-03-2.txt"; without ".txt" for
// what is no file.
std::string SetAsideJournalName(std::string_view stamp, int attempt, bool file = true);
// The visible name the files such a journal had staged are moved aside to, beside it:
// "kwc2hx-staged-2026-12-29T10-15-03", "kwc2hx-staged-2026-12-29T10-15-03-2".
std::string SetAsideStagingName(std::string_view stamp, int attempt);

// A unique name beginning with `prefix`, from the time and a count of this process: no two calls of one
// process give the same, and those of two processes most likely differ.
std::string UniqueName(std::string_view prefix, int attempt);

}  // namespace kwc2hx
