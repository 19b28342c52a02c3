/*
 * Writes a finished block of bytes to standard output in binary mode and throws if it does not all
 * arrive.
 */
#include "cli/StandardOutput.h"

#include <cstdio>
#include <string>

#include "cli/BinaryMode.h"
#include "cli/CommandError.h"

namespace kwc2hx {

void WriteStandardOutput(std::string_view bytes, const char* what) {
  // Text buffered earlier goes out before the mode changes.
  std::fflush(stdout);
  SetBinaryMode(stdout);
  const std::size_t written = std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  // A short output may fail only when flushed, so the count alone proves nothing.
  if (std::fflush(stdout) != 0 || written != bytes.size())
    throw CommandError(std::string("cannot write ") + what + " to standard output");
}

}  // namespace kwc2hx
