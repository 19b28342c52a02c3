#pragma once

#include <windows.h>

namespace kwc2hx {

// The plug-in's own module, whose resources hold the dialogs and the string; set when it is loaded.
HINSTANCE ModuleInstance();

// The host's top-level window that is active on the calling thread, or none: the owner of our
// dialogs and message boxes, so that the host stays disabled while they are open.
HWND HostWindow();

// Centres a child window in its parent's client area, and a pop-up over its owner, or on the screen's
// work area when it has none; it stays on the screen.
void CentreWindow(HWND window);

// The caption of the plug-in's message boxes.
inline constexpr char kMessageCaption[] = "kwc2hx";

}  // namespace kwc2hx
