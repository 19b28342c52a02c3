#include <windows.h>

#include "cli/ConsoleText.h"

namespace kwc2hx {

void ShowUtf8OnConsole() {
  // Without a console (output to a file or a pipe) the bytes go as they are, UTF-8 too.
  SetConsoleOutputCP(CP_UTF8);
}

}  // namespace kwc2hx
