#include <io.h>
#include <windows.h>

#include "shell/TerminalColumns.h"

namespace kwc2hx {

std::optional<int> SystemTerminalColumns(std::FILE* output) {
  const HANDLE console = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(output)));
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (console == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(console, &info)) return std::nullopt;
  // The window's width, not the buffer's, which is often far wider than what the user sees.
  return static_cast<int>(info.srWindow.Right - info.srWindow.Left + 1);
}

}  // namespace kwc2hx
