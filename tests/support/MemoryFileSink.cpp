/*
 * Acts as a file system held in two containers, `files` and `directories`, so that a test can run
 * a writer without a disk and look at the result. The operations here call Count before they
 * change anything, so one that fails by its number leaves the contents as they were. Names are
 * checked for collisions by Taken, through the test's `sameName`, while lookups of an existing
 * entry use the exact bytes of the path.
 */
#include "support/MemoryFileSink.h"

#include <gtest/gtest.h>

namespace kwc2hx::test {

namespace {

bool IsSeparator(char c) {
  return c == '/' || c == '\\';
}

// True when `path` lies directly in `directory`, which ends in a separator.
bool DirectlyIn(const std::string& path, const std::string& directory) {
  // The size check keeps the directory from counting as its own entry. With "out/", the path
  // "out/a.txt" passes and "out/sub/b.txt" fails at its second separator.
  if (path.size() <= directory.size() || !path.starts_with(directory)) return false;
  for (std::size_t i = directory.size(); i < path.size(); ++i) {
    if (IsSeparator(path[i])) return false;
  }
  return true;
}

}  // namespace

// Scans everything instead of using the containers' lookup, since `sameName` may give different
// paths the same key.
bool MemoryFileSink::Taken(const std::string& path) const {
  const std::string key = sameName(path);
  for (const auto& [name, file] : files) {
    if (sameName(name) == key) return true;
  }
  for (const std::string& name : directories) {
    if (sameName(name) == key) return true;
  }
  return false;
}

// Counts one operation on either path: Create does its own counting, so Count is called here only
// when the name is taken.
std::unique_ptr<OutputFile> MemoryFileSink::CreateNew(const std::string& path) {
  if (Taken(path)) {
    Count(path);
    return nullptr;
  }
  return Create(path);
}

std::vector<std::string> MemoryFileSink::List(const std::string& directory) {
  Count(directory);
  std::vector<std::string> names;
  for (const auto& [path, file] : files) {
    if (DirectlyIn(path, directory)) names.push_back(path.substr(directory.size()));
  }
  for (const std::string& path : directories) {
    if (DirectlyIn(path, directory)) names.push_back(path.substr(directory.size()));
  }
  return names;
}

std::optional<std::string> MemoryFileSink::Read(const std::string& path) {
  try {
    Count(path);
  } catch (const WriteError&) {
    // A failed operation looks to the caller just like a missing or locked file. A file that is
    // merely held can still be read.
    return std::nullopt;
  }
  const auto found = files.find(path);
  if (found == files.end() || found->second.locked) return std::nullopt;
  return found->second.bytes;
}

EntryKind MemoryFileSink::Kind(const std::string& path) {
  Count(path);
  if (directories.contains(path)) return EntryKind::kOther;
  const auto found = files.find(path);
  if (found == files.end()) return EntryKind::kNothing;
  return found->second.readOnly ? EntryKind::kReadOnlyFile : EntryKind::kFile;
}

void MemoryFileSink::Move(const std::string& from, const std::string& to) {
  Count(from);
  const auto found = files.find(from);
  if (found == files.end()) throw WriteError(from, "no such file");
  if (found->second.held || found->second.locked)
    throw WriteError(from, "the file is in use by another program");
  // `from` is still in `files` here, so a move to a name with the same key as `from` is refused
  // too.
  if (Taken(to)) throw WriteError(to, "file exists");
  // Copied before the erase, which invalidates `found`. The flags and the creation count travel
  // with the bytes.
  File moved = found->second;
  files.erase(found);
  files[to] = moved;
}

void MemoryFileSink::Remove(const std::string& path) {
  Count(path);
  const auto found = files.find(path);
  if (found == files.end()) throw WriteError(path, "no such file");
  if (found->second.held || found->second.locked)
    throw WriteError(path, "the file is in use by another program");
  files.erase(found);
}

bool MemoryFileSink::MakeHiddenDirectory(const std::string& path) {
  Count(path);
  if (Taken(path)) return false;
  directories.insert(path);
  return true;
}

void MemoryFileSink::RemoveEmptyDirectory(const std::string& path) {
  Count(path);
  if (!directories.contains(path)) throw WriteError(path, "no such directory");
  for (const char separator : {'/', '\\'}) {
    // The added separator keeps "out" from matching "output/a.txt".
    const std::string inside = path + separator;
    for (const auto& [name, file] : files) {
      if (name.starts_with(inside)) throw WriteError(path, "directory not empty");
    }
    for (const std::string& name : directories) {
      if (name.starts_with(inside)) throw WriteError(path, "directory not empty");
    }
  }
  directories.erase(path);
}

// Leaves out flags, flushed bytes and counters, so two snapshots are equal when paths, bytes and
// directories are.
MemoryFileSink::Contents MemoryFileSink::Snapshot() const {
  Contents contents;
  for (const auto& [path, file] : files) contents.files[path] = file.bytes;
  contents.directories = directories;
  return contents;
}

// "a\r\n\r\n" gives "a" and an empty line; empty input gives no lines.
std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      // This failure is not fatal, so the unfinished rest is still returned as a line.
      ADD_FAILURE() << "the last line has no CR LF: " << bytes.substr(start);
      lines.push_back(bytes.substr(start));
      break;
    }
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "a lone CR or LF in: " << line;
  }
  return lines;
}

}  // namespace kwc2hx::test
