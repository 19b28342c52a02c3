#pragma once

#include <stdexcept>

namespace kwc2hx {

// A failure the command line reports as "kwc2hx: error: ..." with exit status 1.
class CommandError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace kwc2hx
