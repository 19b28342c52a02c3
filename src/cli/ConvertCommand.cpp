#include "cli/Commands.h"

namespace kwc2hx {

// The converter comes with the project writer.
void AddConvertCommand(CLI::App&, int&) {}

}  // namespace kwc2hx
