#pragma once

#include <objbase.h>

namespace kwc2hx {

// COM in a single-threaded apartment on this thread while it lives, for the shell's windows and verbs:
// the new-style folder browser, "Open folder". A host whose thread is in the multithreaded apartment
// keeps it (SingleThreaded() is false); a thread that had COM already keeps what it had.
class ComApartment {
 public:
  ComApartment() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
  ~ComApartment() {
    if (SUCCEEDED(result_)) CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;
  bool SingleThreaded() const { return result_ != RPC_E_CHANGED_MODE; }

 private:
  HRESULT result_;
};

}  // namespace kwc2hx
