#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace kwc2hx {

// A Windows-1252 text with its letters folded as Windows folds them when it compares file names:
// A-Z, the accented capitals 0xC0-0xDE (but the sign 0xD7), and Š, Œ, Ž, Ÿ (0x8A, 0x8C, 0x8E, 0x9F)
// become their small letters. The same on every build, so that a project's stems move between systems.
std::string FoldWindowsCase(std::string_view text);

// True for the names Windows keeps for devices, in any case: CON, PRN, AUX, NUL, CONIN$, CONOUT$,
// COM0 to COM9 and LPT0 to LPT9, and COM and LPT followed by a superscript 1, 2 or 3 (0xB9, 0xB2, 0xB3).
bool IsDeviceName(std::string_view name);

// The file stem of a part: its name with every byte that could steer a path, break a quoted field or
// name a file Windows cannot create (':', ' ', '.', '/', '\', '<', '>', '"', '|', '?', '*' and the
// control bytes 0x00 to 0x1F) replaced by '_'. A stem that Windows would take for a device gets a
// leading '_'. Other bytes stay as they are.
std::string SanitizePartName(std::string_view name);

// Hands out the stems of one run so that no part's files replace another's, nor a file the run must
// leave alone. Windows file systems ignore case, so "Flügel" and "FLÜGEL" are the same stem. A part of
// stem S with P polygons writes S.hxc and S_0.hxp to S_{P-1}.hxp.
class UniqueStems {
 public:
  // Returns `stem`, or, when it is taken for a part of `polygons` polygons, `stem` + "_k" for the first k
  // from 2 whose result is not.
  std::string Claim(const std::string& stem, std::size_t polygons);

  // Marks `stem` as given without handing it out: a stem that another project's files already use.
  void Reserve(const std::string& stem);

  // Marks the file `name` (Windows-1252) as one no part may write: "S.hxc" keeps S from every part,
  // "S_J.hxp" keeps S from the parts of more than J polygons. Other names are no file a part writes.
  void ReserveFile(const std::string& name);

  // True when a part of stem `stem` and `polygons` polygons would write a file it may not.
  bool Taken(const std::string& stem, std::size_t polygons) const;

 private:
  std::unordered_set<std::string> claimed_;    // folded as Windows folds them
  std::unordered_set<std::string> partFiles_;  // the folded stems of part files kept
  // The folded stem of polygon files kept -> the smallest of their polygon numbers.
  std::unordered_map<std::string, std::uint64_t> firstPolygonFile_;
};

}  // namespace kwc2hx
