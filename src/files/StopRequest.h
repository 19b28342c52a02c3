#pragma once

#include <stdexcept>

namespace kwc2hx {

// The user asked the run to stop (Ctrl-C, a signal to end): it stops at the next point where the output
// directory is whole, as it was before the run or, once the project was committed, as the run leaves it.
class Interrupted : public std::runtime_error {
 public:
  Interrupted() : std::runtime_error("interrupted") {}
};

// Asks the running conversion to stop; safe to call from a signal handler.
void RequestStop() noexcept;
// Forgets an earlier request, for the next run of a plug-in that stays loaded.
void ClearStopRequest() noexcept;
bool StopRequested() noexcept;
// Throws Interrupted when a stop was asked for.
void StopIfRequested();

}  // namespace kwc2hx
