#pragma once

#include <cstdint>
#include <optional>

#include "files/FileIdentity.h"
#include "texts/Message.h"

namespace kwc2hx {

// What stands at a path, as far as the writer cares.
enum class EntryKind {
  kNothing,
  kFile,
  kReadOnlyFile,  // a file we may not change or replace
  kLink,          // a symbolic link: replaced like a file, never followed
  kHeldFile,      // a file another program keeps open, letting others write: it can only be written over
  kOther,         // a directory, a device or anything else that is not a plain file
};

// An entry as the system shows it, the entry itself and not what a link there points to.
struct EntryStatus {
  EntryKind kind = EntryKind::kNothing;
  bool directory = false;  // of kOther: a directory, and not a device or a pipe
  FileIdentity identity = {};
  std::uint64_t size = 0;
  unsigned mode = 0;        // the permission bits, where the system keeps them
  std::uint32_t owner = 0;  // the owner's and the group's number, where the system keeps them
  std::uint32_t group = 0;
  bool ours = true;  // this user's own, or the system keeps no owner
  // This user may rename another file over it, or remove it: a folder open to all that lets only owners
  // remove their files (Linux's sticky bit) refuses it for another user's file or link.
  bool replaceable = true;
};

// Why the entry of `status` is not a plain file of this user's own (`folder`: not a folder of this
// user's own): "it is a symbolic link", "it belongs to another user"; nothing when it is one.
std::optional<Message> NotOwn(const EntryStatus& status, bool folder);

}  // namespace kwc2hx
