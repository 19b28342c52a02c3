#pragma once

#include <cstddef>
#include <cstdint>

#include "files/EntryStatus.h"

namespace kwc2hx {

// A plain file the output directory holds under a name the run writes, open for reading, so that a file
// that already holds the bytes the run would write is left as it is. What it is comes from the open
// handle itself: the bytes read are those of the very file that would be replaced.
class ExistingFile {
 public:
  virtual ~ExistingFile() = default;

  // The entry as the handle shows it.
  virtual const EntryStatus& Status() const = 0;
  // Reads up to `size` bytes from `offset` into `data`: how many it read, 0 at the end. Throws WriteError
  // naming the file when the system refuses.
  virtual std::size_t ReadAt(std::uint64_t offset, char* data, std::size_t size) = 0;
  // True while the file holds what it held when opened: nothing was written into it since.
  virtual bool Unchanged() = 0;
};

}  // namespace kwc2hx
