#include "shell/Win32Module.h"

namespace {

HINSTANCE moduleInstance = nullptr;
HANDLE activationContext = INVALID_HANDLE_VALUE;
bool activationContextTried = false;

}  // namespace

namespace kwc2hx {

HINSTANCE ModuleInstance() {
  return moduleInstance;
}

HANDLE ModuleActivationContext() {
  if (!activationContextTried) {
    activationContextTried = true;
    char path[MAX_PATH] = {};
    GetModuleFileNameA(moduleInstance, path, sizeof path);
    ACTCTXA manifest = {};
    manifest.cbSize = sizeof manifest;
    manifest.dwFlags = ACTCTX_FLAG_HMODULE_VALID | ACTCTX_FLAG_RESOURCE_NAME_VALID;
    manifest.lpSource = path;
    manifest.hModule = moduleInstance;
    manifest.lpResourceName = ISOLATIONAWARE_MANIFEST_RESOURCE_ID;
    activationContext = CreateActCtxA(&manifest);
  }
  return activationContext;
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

void CentreWindow(HWND window) {
  RECT own = {};
  GetWindowRect(window, &own);
  const int width = own.right - own.left;
  const int height = own.bottom - own.top;
  if ((GetWindowLongPtrA(window, GWL_STYLE) & WS_CHILD) != 0) {
    const HWND parent = GetParent(window);
    if (parent == nullptr) return;
    RECT client = {};
    GetClientRect(parent, &client);
    const int x = (client.right - width) / 2;
    const int y = (client.bottom - height) / 2;
    SetWindowPos(window, nullptr, x > 0 ? x : 0, y > 0 ? y : 0, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  RECT area = {};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  RECT over = area;
  const HWND owner = GetWindow(window, GW_OWNER);
  if (owner != nullptr && IsWindowVisible(owner) && !IsIconic(owner)) GetWindowRect(owner, &over);
  int x = over.left + (over.right - over.left - width) / 2;
  int y = over.top + (over.bottom - over.top - height) / 2;
  if (x + width > area.right) x = area.right - width;
  if (y + height > area.bottom) y = area.bottom - height;
  if (x < area.left) x = area.left;
  if (y < area.top) y = area.top;
  SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace kwc2hx

// The load and unload hooks. The module keeps its handle so that its own dialog templates and string
// are found; the module-wide state is built and torn down by the runtime around this call.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) {
    moduleInstance = instance;
    DisableThreadLibraryCalls(instance);
  } else if (reason == DLL_PROCESS_DETACH && reserved == nullptr &&
             activationContext != INVALID_HANDLE_VALUE) {
    // Unloaded by the host, not the process's end: the context goes with the module that holds its manifest.
    ReleaseActCtx(activationContext);
    activationContext = INVALID_HANDLE_VALUE;
  }
  return TRUE;
}
