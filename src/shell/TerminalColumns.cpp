/*
 * Tries the environment, then the terminal, then a fixed default, so the width returned is always
 * positive.
 */
#include "shell/TerminalColumns.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace kwc2hx {

namespace {

constexpr int kDefaultColumns = 80;

std::optional<int> ColumnsFromEnvironment() {
  const char* text = std::getenv("COLUMNS");
  if (text == nullptr) return std::nullopt;
  const char* end = text + std::strlen(text);
  int columns = 0;
  const auto [stop, error] = std::from_chars(text, end, columns);
  // The whole value must be a positive number: "120" gives 120, while "80x", " 80", "+80", "0", an
  // empty or an overflowing one counts as unset.
  if (error != std::errc() || stop != end || columns <= 0) return std::nullopt;
  return columns;
}

}  // namespace

int TerminalColumns(std::FILE* output) {
  if (const std::optional<int> columns = ColumnsFromEnvironment()) return *columns;
  if (const std::optional<int> columns = SystemTerminalColumns(output); columns && *columns > 0)
    return *columns;
  return kDefaultColumns;
}

}  // namespace kwc2hx
