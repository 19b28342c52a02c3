#include "cli/StandardInputSource.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/BinaryMode.h"

namespace kwc2hx {

StandardInputSource::StandardInputSource() {
  SetBinaryMode(stdin);
}

std::size_t StandardInputSource::Read(std::byte* buffer, std::size_t size) {
  std::size_t total = 0;
  while (total < size) {
    errno = 0;
    const std::size_t count = std::fread(buffer + total, 1, size - total, stdin);
    total += count;
    if (count == 0) {
      if (std::ferror(stdin)) error_ = errno != 0 ? std::strerror(errno) : "read error";
      break;
    }
  }
  return total;
}

}  // namespace kwc2hx
