/*
 * Turns a Journal into text and back, so that a whole journal can be told from a damaged one. Text
 * writes a first line, the folder, the entries and a closing line; Parse checks the closing line
 * first and reads the rest only when it fits. Both share kStepWords for the step words and EndLine
 * for the closing line, so a change to either alters writing and reading together. Names go out
 * through Encoded and come in through Decoded, which keeps each on one line.
 */
#include "files/Journal.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace kwc2hx {

namespace {

constexpr std::string_view kFirstLine = "kwc2hx journal 1";

// Works byte by byte through a table built on the first call. Empty input gives 0, as the
// inversions at start and end cancel out.
std::uint32_t Crc32(std::string_view bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char c : bytes) crc = table[(crc ^ static_cast<unsigned char>(c)) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

// A name on one line: line breaks, control bytes and '%' as %XX.
std::string Encoded(std::string_view name) {
  std::string text;
  for (const char c : name) {
    // Without the cast, a byte such as 0xC3 would be negative where char is signed and would be
    // escaped as a control byte.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || c == '%') {
      char escape[4];
      std::snprintf(escape, sizeof escape, "%%%02X", byte);
      text += escape;
    } else {
      text += c;
    }
  }
  return text;
}

// Undoes Encoded: "50%25" gives "50%". An escape cut short, or one with lower-case hex digits,
// gives nothing.
std::optional<std::string> Decoded(std::string_view text) {
  std::string name;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      name += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return std::nullopt;
    unsigned value = 0;
    for (std::size_t k = i + 1; k <= i + 2; ++k) {
      const char c = text[k];
      const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (digit < 0) return std::nullopt;
      value = value * 16 + static_cast<unsigned>(digit);
    }
    name += static_cast<char>(value);
    i += 2;
  }
  return name;
}

constexpr std::array<std::pair<Journal::Step, std::string_view>, 4> kStepWords = {{
    {Journal::Step::kInstall, "install"},
    {Journal::Step::kReplace, "replace"},
    {Journal::Step::kWriteOver, "write-over"},
    {Journal::Step::kRemove, "remove"},
}};

// The closing line: the number of entries and the checksum of the journal before it.
std::string EndLine(std::size_t entries, std::string_view before) {
  char end[48];
  std::snprintf(end, sizeof end, "end %zu %08x\n", entries, static_cast<unsigned>(Crc32(before)));
  return end;
}

}  // namespace

std::string Journal::Text() const {
  std::string text(kFirstLine);
  text += "\nfolder " + Encoded(folder) + '\n';
  for (const Entry& entry : entries) {
    for (const auto& [step, word] : kStepWords) {
      if (step == entry.step) text += std::string(word) + ' ' + Encoded(entry.name) + '\n';
    }
  }
  return text + EndLine(entries.size(), text);
}

std::optional<Journal> Journal::Parse(std::string_view text) {
  if (!text.ends_with('\n')) return std::nullopt;
  // The search starts before the final newline, so it finds the end of the line before the closing
  // one.
  const std::size_t endLine = text.rfind('\n', text.size() - 2);
  if (endLine == std::string_view::npos) return std::nullopt;
  const std::string_view body = text.substr(0, endLine + 1);
  std::size_t count = 0;
  const std::string end(text.substr(endLine + 1));
  // Writing the line anew and comparing it whole refuses what sscanf alone lets pass, such as "end
  // 02" or text after the checksum.
  if (std::sscanf(end.c_str(), "end %zu ", &count) != 1 || end != EndLine(count, body)) return std::nullopt;

  Journal journal;
  std::string_view lines = body;
  const auto nextLine = [&lines]() {
    const std::size_t newline = lines.find('\n');
    const std::string_view line = lines.substr(0, newline);
    // With no line left, find gives npos and npos + 1 wraps to 0: the result is an empty line,
    // which the checks below refuse.
    lines.remove_prefix(newline + 1);
    return line;
  };
  if (nextLine() != kFirstLine) return std::nullopt;
  const std::string_view folderLine = nextLine();
  if (!folderLine.starts_with("folder ")) return std::nullopt;
  const std::optional<std::string> folder = Decoded(folderLine.substr(7));
  if (!folder || folder->empty()) return std::nullopt;
  journal.folder = *folder;
  while (!lines.empty()) {
    const std::string_view line = nextLine();
    // Only the first blank divides the line, so "install a b.hx" keeps the name "a b.hx".
    const std::size_t blank = line.find(' ');
    if (blank == std::string_view::npos) return std::nullopt;
    const std::string_view word = line.substr(0, blank);
    const std::optional<std::string> name = Decoded(line.substr(blank + 1));
    if (!name || name->empty()) return std::nullopt;
    bool known = false;
    for (const auto& [step, stepWord] : kStepWords) {
      if (stepWord == word) {
        journal.entries.push_back({step, *name});
        known = true;
      }
    }
    if (!known) return std::nullopt;
  }
  // The checksum covers the lines before the closing one, not the number in it, so that number is
  // compared here.
  if (journal.entries.size() != count) return std::nullopt;
  return journal;
}

}  // namespace kwc2hx
