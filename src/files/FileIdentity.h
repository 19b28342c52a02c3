#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kwc2hx {

// Which file an entry is. It stays with the file through a rename, and a file put in its place, or the
// same file written again, has another. On Linux the device and inode with the size and the time of the
// last change of its bytes; on Windows the volume's serial number and the file's index.
struct FileIdentity {
  enum class System : char { kNone = 0, kPosix = 'p', kWindows = 'w' };

  System system = System::kNone;
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  std::uint64_t size = 0;     // Linux only
  std::int64_t modified = 0;  // Linux only: nanoseconds since 1970

  bool Known() const { return system != System::kNone; }
  // True when `other` is the file this identity was taken of. An identity the other system took (a run
  // of the Windows program under Wine, finished on Linux, or the other way round) is compared by the one
  // number both systems give alike, the inode that Wine gives as the file's index.
  bool Matches(const FileIdentity& other) const;
  // True when `other` is the same file, whatever was written into it since: the file's index alone.
  bool SameFile(const FileIdentity& other) const;

  // One word without blanks: "p:2049:131:4096:1766998503123456789", "w:3735928559:281474976710661".
  std::string Text() const;
  static std::optional<FileIdentity> Parse(std::string_view text);

  bool operator==(const FileIdentity&) const = default;
};

}  // namespace kwc2hx
