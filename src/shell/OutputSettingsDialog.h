#pragma once

#include <windows.h>

#include <optional>

#include "shell/Platform.h"

namespace kwc2hx {

// "Output Information" (IDD_OUTPUT_INFORMATION) shown modally over `owner`: the fields start empty, Browse
// offers the shell's folder browser at the typed folder and puts the chosen one in the field, OK hands back
// the three texts as typed, Cancel nothing.
std::optional<DialogTexts> ShowOutputSettingsDialog(HWND owner);

}  // namespace kwc2hx
