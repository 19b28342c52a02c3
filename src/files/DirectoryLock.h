#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace kwc2hx {

// One run's hold on an output directory: while it lives no other run writes there. Letting it go
// removes the lock file, so that nothing of it stays in the directory.
class DirectoryLock {
 public:
  virtual ~DirectoryLock() = default;
};

// How a platform waits for its lock: `attempt` gives the lock, or nothing while another run holds it;
// between attempts `stopRequested` may throw to give up, and `waiting` is called once, at the first
// refusal. Nothing when `patience` ran out.
std::unique_ptr<DirectoryLock> WaitForLock(std::chrono::milliseconds patience,
                                           const std::function<void()>& waiting,
                                           const std::function<void()>& stopRequested,
                                           const std::function<std::unique_ptr<DirectoryLock>()>& attempt);

}  // namespace kwc2hx
