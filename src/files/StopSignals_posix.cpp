#include <signal.h>

#include "files/StopRequest.h"
#include "files/StopSignals.h"

namespace kwc2hx {

namespace {

extern "C" void AskToStop(int) {
  RequestStop();
}

}  // namespace

struct StopSignals::Saved {
  struct sigaction interrupt;
  struct sigaction terminate;
};

StopSignals::StopSignals() : saved_(new Saved) {
  struct sigaction action = {};
  action.sa_handler = AskToStop;
  sigemptyset(&action.sa_mask);
  // Reads and writes go on after the handler: the writer decides where to stop.
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, &saved_->interrupt);
  sigaction(SIGTERM, &action, &saved_->terminate);
}

StopSignals::~StopSignals() {
  sigaction(SIGINT, &saved_->interrupt, nullptr);
  sigaction(SIGTERM, &saved_->terminate, nullptr);
  delete saved_;
}

}  // namespace kwc2hx
