#include "writer/LineFormat.h"

#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

namespace kwc2hx {

namespace {

constexpr std::size_t kRealWidth = 5;

}  // namespace

void AppendReal(std::string& line, double value) {
  // The largest double has 309 digits before the point.
  std::array<char, 400> digits;
  std::string_view text;
  if (std::isnan(value)) {
    text = std::signbit(value) ? "-nan" : "nan";
  } else if (std::isinf(value)) {
    text = std::signbit(value) ? "-inf" : "inf";
  } else {
    // to_chars rounds the exact binary value, ties to even, as glibc's printf does.
    const auto result =
        std::to_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed, 2);
    text = std::string_view(digits.data(), result.ptr - digits.data());
  }
  if (text.size() < kRealWidth) line.append(kRealWidth - text.size(), ' ');
  line.append(text);
}

std::string FormatReal(double value) {
  std::string text;
  AppendReal(text, value);
  return text;
}

void AppendQuotedPadded(std::string& line, std::string_view text, std::size_t width) {
  line += '"';
  line.append(text);
  if (text.size() < width) line.append(width - text.size(), ' ');
  line += '"';
}

}  // namespace kwc2hx
