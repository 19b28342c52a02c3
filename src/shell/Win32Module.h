#pragma once

#include <windows.h>

namespace kwc2hx {

// The plug-in's own module, whose resources hold the dialogs and the string; set when it is loaded.
HINSTANCE ModuleInstance();

// The activation context of the module's manifest (resource 2), made at its first use and kept until the
// module is unloaded; INVALID_HANDLE_VALUE when the system cannot make it. ActivationScope activates it.
HANDLE ModuleActivationContext();

// The host's top-level window that is active on the calling thread, or none: the owner of our
// dialogs and message boxes, so that the host stays disabled while they are open.
HWND HostWindow();

// Centres a child window in its parent's client area, and a pop-up over its owner, or on the screen's
// work area when it has none; it stays on the screen.
void CentreWindow(HWND window);

}  // namespace kwc2hx
