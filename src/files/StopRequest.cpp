#include "files/StopRequest.h"

#include <atomic>

namespace kwc2hx {

namespace {

// Lock-free, so that a signal handler may set it.
std::atomic<bool> stopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

}  // namespace

void RequestStop() noexcept {
  stopRequested.store(true);
}

void ClearStopRequest() noexcept {
  stopRequested.store(false);
}

bool StopRequested() noexcept {
  return stopRequested.load();
}

void StopIfRequested() {
  if (StopRequested()) throw Interrupted();
}

}  // namespace kwc2hx
