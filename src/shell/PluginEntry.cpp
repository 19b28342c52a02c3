#include <memory>

#include "shell/ModuleState.h"
#include "shell/Platform.h"
#include "shell/Run.h"

#if defined(_WIN32)
#define KWC2HX_EXPORT
#else
#define KWC2HX_EXPORT __attribute__((visibility("default")))
#endif

namespace {

// Lives from the module's load to its unload, so that the settings outlive a call.
kwc2hx::ModuleState moduleState;

}  // namespace

// The host's one way in. Nothing may escape into the host, and it always hears 2.
extern "C" KWC2HX_EXPORT int ExecutePlugin() {
  try {
    const std::unique_ptr<kwc2hx::Platform> platform = kwc2hx::MakePlatform();
    return kwc2hx::RunConversion(*platform, moduleState);
  } catch (...) {
    // Only the platform's construction can get here (out of memory): there is nobody to tell.
    return kwc2hx::kPluginResult;
  }
}
