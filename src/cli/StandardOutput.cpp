/*
 * Writes raw bytes to standard output and throws if any are lost.
 */
#include "cli/StandardOutput.h"

#include <cstdio>
#include <string>

#include "cli/BinaryMode.h"
#include "cli/CommandError.h"
#include "texts/Message.h"

namespace kwc2hx {

void WriteStandardOutput(std::string_view bytes, TextId failure) {
  // Text already buffered has to leave before the mode changes.
  std::fflush(stdout);
  SetBinaryMode(stdout);
  const std::size_t written = std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  // A full disk may show only at this flush, since `fwrite` can stop at the buffer.
  if (std::fflush(stdout) != 0 || written != bytes.size()) throw CommandError(Message(failure));
}

}  // namespace kwc2hx
