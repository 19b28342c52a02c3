#include "cli/BinaryMode.h"

namespace kwc2hx {

void SetBinaryMode(std::FILE*) {}

}  // namespace kwc2hx
