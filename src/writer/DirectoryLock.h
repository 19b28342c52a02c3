#pragma once

namespace kwc2hx {

// One run's hold on an output directory: while it lives no other run writes there. Letting it go
// removes the lock file, so that nothing of it stays in the directory.
class DirectoryLock {
 public:
  virtual ~DirectoryLock() = default;
};

}  // namespace kwc2hx
