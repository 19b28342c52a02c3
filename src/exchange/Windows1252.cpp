/*
 * Converts text between Windows-1252, UTF-8 and UTF-16 by way of single code points. One 32-entry
 * table serves both directions: indexed by byte when decoding, searched by value when encoding.
 * Conversion from UTF-16 replaces what does not fit with '?', whereas conversion from UTF-8 stops
 * at the first problem and reports it.
 */
#include "exchange/Windows1252.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "texts/TextId.h"

namespace kwc2hx {
namespace {

// Code points of the bytes 0x80 to 0x9F; the rest of the code page equals Latin-1.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The table's index gives the byte: U+20AC is entry 0 and becomes 0x80, U+0178 is entry 31 and
// becomes 0x9F. The result '?' is ambiguous, so a caller that must detect a failure also compares
// the code point.
char ToWindows1252(char32_t codePoint) {
  if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) return static_cast<char>(codePoint);
  for (int i = 0; i < 32; ++i) {
    if (kHighControls[i] == codePoint) return static_cast<char>(0x80 + i);
  }
  return '?';
}

// Three bytes are the longest form needed, as the only caller passes single bytes or table
// entries, all below U+10000. For example U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t codePoint) {
  if (codePoint < 0x80) {
    out.push_back(static_cast<char>(codePoint));
  } else if (codePoint < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  }
}

}  // namespace

std::string Windows1252FromUtf16(std::u16string_view units) {
  std::string text;
  text.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char16_t unit = units[i];
    // The bounds test comes before units[i + 1] is looked at; a high surrogate at the very end
    // falls to the next branch and counts as unpaired.
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF) {
      ++i;  // a character beyond the first plane: one character, one '?'
      text.push_back('?');
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      text.push_back('?');
    } else {
      text.push_back(ToWindows1252(unit));
    }
  }
  return text;
}

std::string Windows1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<std::uint8_t>(c);
    AppendUtf8(out, byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : byte);
  }
  return out;
}

std::optional<Message> Utf8ToWindows1252(std::string_view utf8, std::string& text) {
  text.clear();
  text.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<std::uint8_t>(utf8[i]);
    // Length 0 marks a byte that cannot start a character: a continuation byte such as 0x80, or
    // 0xF8 and above.
    const std::size_t length = lead < 0x80             ? 1
                               : (lead & 0xE0) == 0xC0 ? 2
                               : (lead & 0xF0) == 0xE0 ? 3
                               : (lead & 0xF8) == 0xF0 ? 4
                                                       : 0;
    char32_t codePoint = length == 1   ? lead
                         : length == 2 ? lead & 0x1F
                         : length == 3 ? lead & 0x0F
                                       : lead & 0x07;
    bool valid = length > 0 && i + length <= utf8.size();
    // Each continuation byte adds six bits: C3 A9 starts as 3 and ends as (3 << 6) | 0x29 = 0xE9.
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<std::uint8_t>(utf8[i + k]);
      valid = (next & 0xC0) == 0x80;
      codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values beyond U+10FFFF are not UTF-8 either.
    static constexpr char32_t kShortest[5] = {0, 0, 0x80, 0x800, 0x10000};
    // Indexed by length, the table holds the smallest code point that needs that many bytes: C0 80
    // decodes to 0, below 0x80, and is refused.
    if (valid && (codePoint < kShortest[length] || codePoint > 0x10FFFF ||
                  (codePoint >= 0xD800 && codePoint <= 0xDFFF))) {
      valid = false;
    }
    // On either error return, text still holds the characters converted before position i.
    if (!valid) {
      char byte[8];
      std::snprintf(byte, sizeof byte, "0x%02X", lead);
      return Message("IDS_NOT_UTF8"_text, {byte, std::to_string(i)});
    }
    const char byte = ToWindows1252(codePoint);
    // A question mark in the input is a valid result, not a failed lookup.
    if (byte == '?' && codePoint != '?') {
      char number[16];
      std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(codePoint));
      return Message("IDS_NOT_WINDOWS_1252"_text, {std::string(utf8.substr(i, length)), number});
    }
    text.push_back(byte);
    i += length;
  }
  return std::nullopt;
}

std::string Windows1252Printable(std::string_view text) {
  // Control characters would end a C string early, break a message's line or steer a terminal.
  std::string shown;
  shown.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<std::uint8_t>(c);
    // Besides the ASCII controls, these are the five bytes that kHighControls maps to themselves,
    // as control characters.
    const bool control = byte < 0x20 || byte == 0x7F || byte == 0x81 || byte == 0x8D || byte == 0x8F ||
                         byte == 0x90 || byte == 0x9D;
    shown.push_back(control ? '?' : c);
  }
  return shown;
}

}  // namespace kwc2hx
