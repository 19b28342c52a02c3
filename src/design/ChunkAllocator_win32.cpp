#include "design/ChunkAllocator.h"

#include <new>

namespace kwc2hx {

// Windows gives large pages only to a process holding the right to lock memory, which a host that
// loads a plug-in does not have: every piece comes from the heap.
void* TakeChunkMemory(std::size_t bytes) {
  return ::operator new(bytes);
}

void GiveBackChunkMemory(void* memory, std::size_t) noexcept {
  ::operator delete(memory);
}

}  // namespace kwc2hx
