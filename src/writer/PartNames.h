#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

namespace kwc2hx {

// The file stem of a part: its name with every byte that could steer a path, break a quoted field or
// name a file Windows cannot create (':', ' ', '.', '/', '\', '<', '>', '"', '|', '?', '*' and the
// control bytes 0x00 to 0x1F) replaced by '_'. A stem that Windows would take for a device (CON, PRN,
// AUX, NUL, COM1 to COM9, LPT1 to LPT9, in any case) gets a leading '_'. Other bytes stay as they are.
std::string SanitizePartName(std::string_view name);

// Hands out the stems of one run so that no part's files replace another's. Windows file systems
// ignore case, so "Wheel" and "WHEEL" are the same stem.
class UniqueStems {
 public:
  // Returns `stem`, or, when an earlier part already has it, `stem` + "_k" for the first k from 2
  // whose result no part has yet.
  std::string Claim(const std::string& stem);

 private:
  bool Taken(const std::string& stem) const;
  std::unordered_set<std::string> claimed_;  // folded to lower case
};

}  // namespace kwc2hx
