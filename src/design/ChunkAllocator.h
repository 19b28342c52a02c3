#pragma once

#include <cstddef>

namespace kwc2hx {

// The largest piece of a list: one huge page, so that a full piece of points takes exactly one.
inline constexpr std::size_t kChunkBytes = std::size_t{2} << 20;

// Where the pieces of a big list come from. A piece of `kChunkBytes` or more is taken aligned to
// one and offered to the system's huge pages where it has them: one page fault instead of 512.
// Smaller requests come from the heap.
void* TakeChunkMemory(std::size_t bytes);
void GiveBackChunkMemory(void* memory, std::size_t bytes) noexcept;

// The allocator of a list's pieces.
template <typename T>
struct ChunkAllocator {
  using value_type = T;
  ChunkAllocator() = default;
  template <typename U>
  ChunkAllocator(const ChunkAllocator<U>&) {}
  T* allocate(std::size_t count) { return static_cast<T*>(TakeChunkMemory(count * sizeof(T))); }
  void deallocate(T* memory, std::size_t count) noexcept { GiveBackChunkMemory(memory, count * sizeof(T)); }
  friend bool operator==(const ChunkAllocator&, const ChunkAllocator&) { return true; }
};

}  // namespace kwc2hx
