#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace kwc2hx {

// A failure while reading the exchange file: it ends early, or the system could not read it.
// The message says where (the byte offset of the item) and what was being read.
class ExchangeError : public std::runtime_error {
 public:
  ExchangeError(const std::string& message, std::uint64_t offset)
      : std::runtime_error(message), offset_(offset) {}

  std::uint64_t Offset() const { return offset_; }

 private:
  std::uint64_t offset_;
};

}  // namespace kwc2hx
