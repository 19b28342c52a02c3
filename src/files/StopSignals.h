#pragma once

namespace kwc2hx {

// While it lives, Ctrl-C and the signals that ask a program to end (SIGINT and SIGTERM on Linux;
// Ctrl-C and Ctrl-Break in a Windows console) ask the conversion to stop (RequestStop) instead of
// ending the process where it stands. The handlers that were there before come back after.
class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

 private:
  struct Saved;
  Saved* saved_;
};

}  // namespace kwc2hx
