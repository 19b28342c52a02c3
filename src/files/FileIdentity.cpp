/*
 * Compares file identities and carries them through text. Matches also wants size and time
 * unchanged between two Posix identities, while SameFile leaves both out. An unknown identity
 * equals none in either, not even another unknown one. Text writes the fields its system uses, and
 * Parse takes back that form or gives nothing.
 */
#include "files/FileIdentity.h"

#include <charconv>
#include <vector>

namespace kwc2hx {

bool FileIdentity::Matches(const FileIdentity& other) const {
  if (!Known() || !other.Known()) return false;
  if (system != other.system) return index == other.index;
  // A device's number may change when its disk is mounted again (an image after a power cut); the
  // inode, the size and the time of the file do not.
  if (system == System::kPosix)
    return index == other.index && size == other.size && modified == other.modified;
  return volume == other.volume && index == other.index;
}

bool FileIdentity::SameFile(const FileIdentity& other) const {
  if (!Known() || !other.Known()) return false;
  // The volume is left out for Posix too, as its device number may change between mounts.
  if (system != other.system || system == System::kPosix) return index == other.index;
  return volume == other.volume && index == other.index;
}

std::string FileIdentity::Text() const {
  // An unknown identity becomes "-:0:0", which Parse refuses.
  std::string text(1, static_cast<char>(system == System::kNone ? '-' : static_cast<char>(system)));
  text += ':' + std::to_string(volume) + ':' + std::to_string(index);
  if (system == System::kPosix) text += ':' + std::to_string(size) + ':' + std::to_string(modified);
  return text;
}

std::optional<FileIdentity> FileIdentity::Parse(std::string_view text) {
  if (text.size() < 2 || text[1] != ':') return std::nullopt;
  FileIdentity identity;
  std::size_t fields = 0;
  if (text[0] == static_cast<char>(System::kPosix)) {
    identity.system = System::kPosix;
    fields = 4;
  } else if (text[0] == static_cast<char>(System::kWindows)) {
    identity.system = System::kWindows;
    fields = 2;
  } else {
    return std::nullopt;
  }
  std::vector<std::string_view> numbers;
  std::string_view rest = text.substr(2);
  for (;;) {
    const std::size_t colon = rest.find(':');
    // After the last colon this takes all that is left; "1::2" yields an empty word, which read
    // refuses.
    numbers.push_back(rest.substr(0, colon));
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  if (numbers.size() != fields) return std::nullopt;
  const auto read = [](std::string_view word, auto& value) {
    // Twenty characters hold the largest unsigned value, 18446744073709551615, and a minus with 19
    // digits. Twenty digits can still overflow, which from_chars reports; the check of end refuses
    // "12x".
    if (word.empty() || word.size() > 20) return false;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    return error == std::errc() && end == word.data() + word.size();
  };
  if (!read(numbers[0], identity.volume) || !read(numbers[1], identity.index)) return std::nullopt;
  if (fields == 4 && (!read(numbers[2], identity.size) || !read(numbers[3], identity.modified)))
    return std::nullopt;
  return identity;
}

}  // namespace kwc2hx
