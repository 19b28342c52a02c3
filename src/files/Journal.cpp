/*
 * Writes a run's plan as lines of text and reads it back strictly. Text builds the first line, the
 * folder, a line per entry and the closing line from EndLine; Parse lets Body check the closing
 * and first lines before it looks at an entry. Read tries Parse, then the older first line, then a
 * mere beginning. Writer and reader share kStepWords, HasStaged and HasOld, which keeps the two in
 * step.
 */
#include "files/Journal.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>

#include "files/OwnNames.h"

namespace kwc2hx {

namespace {

constexpr std::string_view kFirstLine = "kwc2hx journal 2";
// The journal of the version before its entries were bound to their files.
constexpr std::string_view kOlderFirstLine = "kwc2hx journal 1";

// CRC-32 in its common reflected form, a byte at a time through a table built on the first call;
// "123456789" gives cbf43926, empty input 0.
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
    const auto byte = static_cast<unsigned char>(c);
    // '%' is escaped too, or a name holding "%41" would come back as "A"; a blank stays, which the
    // name's place at the end of its line allows.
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

// Undoes Encoded, and gives nothing for a '%' without two digits 0-9 or A-F after it; small hex
// letters are refused, as Encoded writes none in its escapes.
std::optional<std::string> Decoded(std::string_view text) {
  std::string name;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      name += text[i];
      continue;
    }
    // With "%2" i + 2 is 2, the size, so it is refused; "%25" has size 3 and passes.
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

// The words of an entry's line: its step, the identities the step has, then the name, which may hold
// blanks and so comes last.
bool HasStaged(Journal::Step step) {
  return step != Journal::Step::kRemove;
}
bool HasOld(Journal::Step step) {
  return step != Journal::Step::kInstall;
}

// Checks `text` as a whole journal of version `firstLine`: its closing line, then its first.
std::optional<std::string_view> Body(std::string_view text, std::string_view firstLine, std::size_t& count) {
  if (!text.ends_with('\n')) return std::nullopt;
  // Starts before the final line break, to find the one that ends the line before. For a lone "\n"
  // the position wraps round and the empty closing line fails below.
  const std::size_t endLine = text.rfind('\n', text.size() - 2);
  if (endLine == std::string_view::npos) return std::nullopt;
  const std::string_view body = text.substr(0, endLine + 1);
  const std::string end(text.substr(endLine + 1));
  // The count is read only to build the line anew: comparing whole lines refuses a wrong checksum
  // as well as leading zeros or extra blanks.
  if (end.size() > 40 || std::sscanf(end.c_str(), "end %zu ", &count) != 1 || end != EndLine(count, body))
    return std::nullopt;
  // The line break must follow at once, so that "journal 20" does not pass for "journal 2";
  // starts_with comes first because substr throws past the end.
  if (!body.starts_with(firstLine) || body.substr(firstLine.size(), 1) != "\n") return std::nullopt;
  return body;
}

}  // namespace

std::string Journal::Text() const {
  std::string text(kFirstLine);
  text += "\nfolder " + Encoded(folder) + '\n';
  for (const Entry& entry : entries) {
    // A step missing from kStepWords would write no line yet be counted at the end, and Parse
    // would refuse the journal.
    for (const auto& [step, word] : kStepWords) {
      if (step != entry.step) continue;
      text += word;
      if (HasStaged(step)) text += ' ' + entry.staged.Text();
      if (HasOld(step)) text += ' ' + entry.old.Text();
      text += ' ' + Encoded(entry.name) + '\n';
    }
  }
  return text + EndLine(entries.size(), text);
}

Journal::Reading Journal::Read(std::string_view text) {
  std::size_t count = 0;
  if (Parse(text)) return Reading::kWhole;
  if (Body(text, kOlderFirstLine, count)) return Reading::kOlder;
  // Cut short anywhere, even before its first line was whole, by a crash while it was written.
  for (const std::string_view first : {kFirstLine, kOlderFirstLine}) {
    // The first test takes a text cut after its first line, the second one cut within it, such as
    // "kwc2hx jo"; an empty file counts as cut short too.
    if (text.starts_with(first) || first.starts_with(text)) return Reading::kCutShort;
  }
  return Reading::kNotOne;
}

std::optional<Journal> Journal::Parse(std::string_view text) {
  std::size_t count = 0;
  const std::optional<std::string_view> body = Body(text, kFirstLine, count);
  if (!body) return std::nullopt;

  Journal journal;
  std::string_view lines = *body;
  // Relies on Body's text ending in a line break: without one, newline + 1 wraps to 0, nothing is
  // taken off and the loop below could run for ever.
  const auto nextLine = [&lines]() {
    const std::size_t newline = lines.find('\n');
    const std::string_view line = lines.substr(0, newline);
    lines.remove_prefix(newline + 1);
    return line;
  };
  const auto nextWord = [](std::string_view& line) -> std::optional<std::string_view> {
    const std::size_t blank = line.find(' ');
    if (blank == std::string_view::npos) return std::nullopt;
    const std::string_view word = line.substr(0, blank);
    line.remove_prefix(blank + 1);
    return word;
  };
  nextLine();
  const std::string_view folderLine = nextLine();
  if (!folderLine.starts_with("folder ")) return std::nullopt;
  const std::optional<std::string> folder = Decoded(folderLine.substr(7));
  if (!folder || folder->empty()) return std::nullopt;
  journal.folder = *folder;
  while (!lines.empty()) {
    std::string_view line = nextLine();
    const std::optional<std::string_view> word = nextWord(line);
    if (!word) return std::nullopt;
    const auto known = std::find_if(kStepWords.begin(), kStepWords.end(),
                                    [&](const auto& stepWord) { return stepWord.second == *word; });
    if (known == kStepWords.end()) return std::nullopt;
    Entry entry{known->first, {}};
    const auto identity = [&](FileIdentity& into) {
      const std::optional<std::string_view> text = nextWord(line);
      const std::optional<FileIdentity> read = text ? FileIdentity::Parse(*text) : std::nullopt;
      if (read) into = *read;
      return read.has_value();
    };
    // Same order as in Text, staged before old; each call takes its word off the line, so what is
    // left is the name, blanks and all.
    if (HasStaged(entry.step) && !identity(entry.staged)) return std::nullopt;
    if (HasOld(entry.step) && !identity(entry.old)) return std::nullopt;
    const std::optional<std::string> name = Decoded(line);
    if (!name || name->empty()) return std::nullopt;
    entry.name = *name;
    journal.entries.push_back(std::move(entry));
  }
  // The checksum does not cover the count, which stands in the closing line itself, so it is
  // compared here.
  if (journal.entries.size() != count) return std::nullopt;
  return journal;
}

std::size_t Journal::MaxBytes(std::size_t entries) {
  // A step's word, two identities of at most 64 bytes each, the blanks and the line break.
  constexpr std::size_t kEntryLine = 16 + 2 * 64 + 3 * kMaxNameBytes + 4;
  // Room for the first line, for "folder " with its line break (8), for the folder's name with
  // each byte as %XX, and for the closing line.
  constexpr std::size_t kFixedLines = 64 + 8 + 3 * kMaxNameBytes + 48;
  return kFixedLines + entries * kEntryLine;
}

}  // namespace kwc2hx
