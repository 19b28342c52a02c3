#include "shell/Win32Module.h"

namespace {

HINSTANCE moduleInstance = nullptr;

}  // namespace

namespace kwc2hx {

HINSTANCE ModuleInstance() {
  return moduleInstance;
}

HWND HostWindow() {
  HWND window = GetActiveWindow();
  if (window == nullptr) {
    // Without an active window on our thread, the foreground one serves if it is the host's.
    window = GetForegroundWindow();
    if (window != nullptr && GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId())
      window = nullptr;
  }
  return window != nullptr ? GetAncestor(window, GA_ROOT) : nullptr;
}

}  // namespace kwc2hx

// The load and unload hooks. The module keeps its handle so that its own dialog templates and string
// are found; the module-wide state is built and torn down by the runtime around this call.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    moduleInstance = instance;
    DisableThreadLibraryCalls(instance);
  }
  return TRUE;
}
