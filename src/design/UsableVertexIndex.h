#pragma once

#include <cstddef>
#include <cstdint>

namespace kwc2hx {

// A polygon's vertex index is usable when it names one of its part's points; the others are left out of
// every output, and the project says so.
constexpr bool IsUsableVertexIndex(std::uint32_t index, std::size_t pointCount) {
  return index < pointCount;
}

}  // namespace kwc2hx
