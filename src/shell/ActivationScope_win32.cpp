/*
 * Activates the module's context on construction and, only if that succeeded, deactivates it by
 * its cookie on destruction.
 */
#include "shell/ActivationScope.h"

#include "shell/Win32Module.h"

namespace kwc2hx {

ActivationScope::ActivationScope() {
  const HANDLE context = ModuleActivationContext();
  if (context != INVALID_HANDLE_VALUE) active_ = ActivateActCtx(context, &cookie_) != 0;
}

ActivationScope::~ActivationScope() {
  if (active_) DeactivateActCtx(0, cookie_);
}

}  // namespace kwc2hx
