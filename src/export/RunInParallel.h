#pragma once

#include <cstddef>
#include <functional>

namespace kwc2hx {

// Runs task(0) ... task(count - 1), each once, on as many threads as the system offers (the Linux
// build) or one after another (the Windows build, whose runtime has no threads of the standard's), and
// returns when all are done. The tasks share nothing but what they were given; the first exception a
// task throws is thrown again here once every task has ended.
void RunInParallel(std::size_t count, const std::function<void(std::size_t)>& task);

}  // namespace kwc2hx
