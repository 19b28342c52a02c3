/*
 * Polls the platform's `attempt` until it gives a lock, time runs out or a callback throws.
 */
#include "files/DirectoryLock.h"

#include <thread>

namespace kwc2hx {

std::unique_ptr<DirectoryLock> WaitForLock(std::chrono::milliseconds patience,
                                           const std::function<void()>& waiting,
                                           const std::function<void()>& stopRequested,
                                           const std::function<std::unique_ptr<DirectoryLock>()>& attempt) {
  // A steady clock, so that setting the system's time cannot stretch or cut the wait.
  const auto deadline = std::chrono::steady_clock::now() + patience;
  bool told = false;
  for (;;) {
    if (std::unique_ptr<DirectoryLock> lock = attempt()) return lock;
    if (!told) {
      told = true;
      waiting();
    }
    stopRequested();
    // Tested only after a refusal: a `patience` of zero still gets one attempt.
    if (std::chrono::steady_clock::now() >= deadline) return nullptr;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

}  // namespace kwc2hx
