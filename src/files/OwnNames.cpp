#include "files/OwnNames.h"

#include <array>
#include <atomic>
#include <chrono>

#include "files/EndsWithFolded.h"

namespace kwc2hx {

namespace {

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The kinds of file a project's directory gets from the program: the project, its parts and polygons,
// and the picture and the model written beside them. A new format written beside a project adds its
// extension here, or a journal naming its file is not carried out.
constexpr std::array<std::string_view, 9> kCarriedExtensions = {".hxa", ".hxc", ".hxp", ".svg", ".glb",
                                                                ".3mf", ".stl", ".obj", ".mtl"};

// "PREFIXSTAMP", or "PREFIXSTAMP-N" from the second attempt on.
std::string SetAsideName(std::string_view prefix, std::string_view stamp, int attempt) {
  std::string name(prefix);
  name.append(stamp);
  if (attempt > 1) name.append("-").append(std::to_string(attempt));
  return name;
}

}  // namespace

bool IsOwnName(std::string_view name) {
  if (name.size() < kOwnEntryPrefix.size()) return false;
  for (std::size_t i = 0; i < kOwnEntryPrefix.size(); ++i) {
    if (Lower(name[i]) != kOwnEntryPrefix[i]) return false;
  }
  return true;
}

bool IsCarriedName(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameBytes || name == "." || name == ".." || IsOwnName(name))
    return false;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F) return false;
  }
  for (const std::string_view extension : kCarriedExtensions) {
    if (EndsWithFolded(name, extension)) return true;
  }
  return false;
}

std::string SetAsideJournalName(std::string_view stamp, int attempt, bool file) {
  std::string name = SetAsideName("kwc2hx-journal-", stamp, attempt);
  return file ? name.append(".txt") : name;
}

std::string SetAsideStagingName(std::string_view stamp, int attempt) {
  return SetAsideName("kwc2hx-staged-", stamp, attempt);
}

std::string UniqueName(std::string_view prefix, int attempt) {
  static std::atomic<unsigned> calls{0};
  const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
  std::string name(prefix);
  name.append(std::to_string(static_cast<unsigned long long>(ticks) % 1'000'000'000'000ULL));
  name.append("-").append(std::to_string(calls++));
  return name.append("-").append(std::to_string(attempt));
}

}  // namespace kwc2hx
