/*
 * Copies a pattern byte by byte, putting values in place of its placeholders.
 */
#include "texts/FillText.h"

namespace kwc2hx {

std::string FillText(std::string_view text, const std::vector<std::string>& values) {
  std::string filled;
  filled.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool placeholder =
        text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9';
    // With two values, "%2" gives index 1 and is replaced; "%3" gives index 2 and stays.
    const std::size_t index = placeholder ? static_cast<std::size_t>(text[i + 1] - '1') : 0;
    if (placeholder && index < values.size()) {
      filled += values[index];
      ++i;
    } else {
      filled += text[i];
    }
  }
  return filled;
}

}  // namespace kwc2hx
