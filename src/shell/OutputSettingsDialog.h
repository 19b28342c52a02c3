#pragma once

#include <windows.h>

#include <optional>

#include "shell/Platform.h"

namespace kwc2hx {

// "Output Information" (IDD_OUTPUT_INFORMATION) shown modally over `owner`: the fields start empty, Browse
// offers the shell's folder browser, OK hands back the three texts as typed, Cancel nothing.
std::optional<DialogTexts> ShowOutputSettingsDialog(HWND owner);

}  // namespace kwc2hx
