#pragma once

#include <windows.h>

namespace kwc2hx {

// While it lives, windows created on this thread take the plug-in's manifest: the themed common
// controls of version 6 for its dialogs, boxes and browser. The context the thread had before comes
// back when it ends, also when an exception leaves the scope; a system without activation contexts
// shows the classic controls.
class ActivationScope {
 public:
  ActivationScope();
  ~ActivationScope();
  ActivationScope(const ActivationScope&) = delete;
  ActivationScope& operator=(const ActivationScope&) = delete;

 private:
  ULONG_PTR cookie_ = 0;
  bool active_ = false;
};

}  // namespace kwc2hx
