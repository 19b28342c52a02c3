#include <windows.h>

#include "files/StopRequest.h"
#include "files/StopSignals.h"

namespace kwc2hx {

namespace {

// Runs on a thread of its own, which the system starts for the event.
BOOL WINAPI AskToStop(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  RequestStop();
  return TRUE;
}

}  // namespace

struct StopSignals::Saved {};

StopSignals::StopSignals() : saved_(nullptr) {
  SetConsoleCtrlHandler(AskToStop, TRUE);
}

StopSignals::~StopSignals() {
  SetConsoleCtrlHandler(AskToStop, FALSE);
}

}  // namespace kwc2hx
