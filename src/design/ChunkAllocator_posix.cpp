#include "design/ChunkAllocator.h"

#include <sys/mman.h>

#include <new>

namespace kwc2hx {

namespace {
constexpr std::size_t kHugePage = kChunkBytes;
constexpr std::align_val_t kHugePageAlignment{kHugePage};
}  // namespace

void* TakeChunkMemory(std::size_t bytes) {
  if (bytes < kHugePage) return ::operator new(bytes);
  void* memory = ::operator new(bytes, kHugePageAlignment);
  // Only a hint: where the system has no huge pages to give, the memory serves as it is.
  madvise(memory, bytes / kHugePage * kHugePage, MADV_HUGEPAGE);
  return memory;
}

void GiveBackChunkMemory(void* memory, std::size_t bytes) noexcept {
  if (bytes < kHugePage) {
    ::operator delete(memory);
  } else {
    ::operator delete(memory, kHugePageAlignment);
  }
}

}  // namespace kwc2hx
