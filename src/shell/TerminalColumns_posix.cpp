#include <sys/ioctl.h>
#include <unistd.h>

#include "shell/TerminalColumns.h"

namespace kwc2hx {

std::optional<int> SystemTerminalColumns(std::FILE* output) {
  winsize size{};
  // The call fails off a terminal; 0 columns means the size is unset.
  if (::ioctl(::fileno(output), TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return std::nullopt;
  return static_cast<int>(size.ws_col);
}

bool TerminalTakesEscapes(std::FILE*) {
  // Every terminal this system has knows the escapes of its kind.
  return true;
}

}  // namespace kwc2hx
