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

bool TerminalTakesEscapes(std::FILE* output) {
  // Consoles before Windows 10 and some hosts of them print escapes as they stand: only a console that
  // takes the mode gets them.
  const HANDLE console = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(output)));
  DWORD mode = 0;
  if (console == INVALID_HANDLE_VALUE || !GetConsoleMode(console, &mode)) return false;
  if ((mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0) return true;
  return SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

}  // namespace kwc2hx
