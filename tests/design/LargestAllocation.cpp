/*
 * Replaces operator new and delete for the program it is linked into, so that allocations through
 * them pass Allocate, which keeps the largest size asked for in one atomic value. A test resets
 * the value, runs the code it measures and then reads it.
 */
#include "LargestAllocation.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> largest{0};

void* Allocate(std::size_t size, std::size_t alignment = 0) {
  std::size_t seen = largest.load(std::memory_order_relaxed);
  // A failed exchange puts the current maximum into seen, so the loop ends once another thread has
  // stored one at least as large.
  while (size > seen && !largest.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
  }
  // malloc(0) may return null, which would be taken for a failure below.
  const std::size_t bytes = size == 0 ? 1 : size;
  // aligned_alloc wants a size that is a multiple of the alignment.
  void* memory = alignment == 0
                     ? std::malloc(bytes)
                     : std::aligned_alloc(alignment, (bytes + alignment - 1) / alignment * alignment);
  if (memory != nullptr) return memory;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
// The pieces of big lists are taken aligned to a huge page.
void* operator new(std::size_t size, std::align_val_t alignment) {
  return Allocate(size, static_cast<std::size_t>(alignment));
}
// Memory from aligned_alloc goes back through free, like that from malloc.
void operator delete(void* memory, std::align_val_t) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
  std::free(memory);
}
void operator delete(void* memory) noexcept {
  std::free(memory);
}
void operator delete[](void* memory) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
  std::free(memory);
}

namespace kwc2hx::test {

void ResetLargestAllocation() {
  largest.store(0);
}
std::size_t LargestAllocation() {
  return largest.load();
}

}  // namespace kwc2hx::test
