#pragma once

#include <cstddef>

namespace kwc2hx::test {

// The largest single allocation through operator new since the last reset. The program that uses
// this replaces the global operator new to count.
void ResetLargestAllocation();
std::size_t LargestAllocation();

}  // namespace kwc2hx::test
