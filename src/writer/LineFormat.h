#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kwc2hx {

// Every line of a Hangarix file ends here: CR LF, whatever the platform.
inline void EndLine(std::string& text) {
  text += "\r\n";
}

// Appends `line` and ends it.
inline void AppendLine(std::string& text, std::string_view line) {
  text.append(line);
  EndLine(text);
}

// Appends `value` as C's printf("%5.2f") prints it in the "C" locale: two decimals, right-aligned in
// at least five characters, halfway cases rounded to even, "nan", "-nan", "inf", "-inf". Made without
// printf so that a locale the host or the user set cannot turn the point into a comma.
void AppendReal(std::string& line, double value);
std::string FormatReal(double value);

// Appends `text` in double quotes, filled with blanks inside the quotes up to `width` characters.
void AppendQuotedPadded(std::string& line, std::string_view text, std::size_t width);

}  // namespace kwc2hx
