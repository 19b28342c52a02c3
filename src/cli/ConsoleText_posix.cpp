#include "cli/ConsoleText.h"

namespace kwc2hx {

void ShowUtf8OnConsole() {}

}  // namespace kwc2hx
