#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kwc2hx {

// A zip archive built in memory, as a 3MF package is one: each entry deflated, in the order added, with
// a fixed time (1 January 1980), so that the same entries give the same bytes on every system.
class ZipPackage {
 public:
  // Adds the entry `name` (a path inside the archive, '/' between folders). An entry or an archive
  // beyond what a zip without its 64-bit extension holds throws std::length_error.
  void Add(std::string_view name, std::string_view bytes);
  // The whole archive; the package takes no entry after it.
  std::string Finish();

 private:
  std::string entries_;    // local headers and data
  std::string directory_;  // the central directory
  std::uint16_t count_ = 0;
};

// The CRC-32 of zip and PNG.
std::uint32_t Crc32(std::string_view bytes);

}  // namespace kwc2hx
