/*
 * Flushes what is buffered, then switches the stream's descriptor to binary.
 */
#include <fcntl.h>
#include <io.h>

#include "cli/BinaryMode.h"

namespace kwc2hx {

void SetBinaryMode(std::FILE* stream) {
  std::fflush(stream);
  _setmode(_fileno(stream), _O_BINARY);
}

}  // namespace kwc2hx
