#include "export/RunInParallel.h"

namespace kwc2hx {

// The MinGW runtime of this build has no std::thread: the tasks run one after another, which gives the
// same result as the Linux build's threads, only later.
void RunInParallel(std::size_t count, const std::function<void(std::size_t)>& task) {
  for (std::size_t k = 0; k < count; ++k) task(k);
}

}  // namespace kwc2hx
