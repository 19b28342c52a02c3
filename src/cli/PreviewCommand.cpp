#include "cli/Commands.h"

namespace kwc2hx {

// The preview comes with its drawing code.
void AddPreviewCommand(CLI::App&, int&) {}

}  // namespace kwc2hx
