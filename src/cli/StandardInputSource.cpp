/*
 * Supplies the exchange reader with bytes from standard input, switched to binary mode on
 * construction, before the first read.
 */
#include "cli/StandardInputSource.h"

#include <cstdio>

#include "cli/BinaryMode.h"

namespace kwc2hx {

StandardInputSource::StandardInputSource() {
  SetBinaryMode(stdin);
}

std::size_t StandardInputSource::Read(std::byte* buffer, std::size_t size) {
  return ReadStream(stdin, buffer, size, error_);
}

}  // namespace kwc2hx
