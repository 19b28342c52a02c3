#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "shell/Platform.h"
#include "texts/UserLanguage.h"

namespace kwc2hx {

// "Output Information" (IDD_OUTPUT_INFORMATION) in `language` shown modally over `owner`: the fields start
// empty, under them `designLine`; Browse offers the shell's folder browser at the typed folder and puts the
// chosen one in the field. OK asks `check`: a problem is shown in a box over the dialog and the field at
// fault gets the focus with its text selected; texts it takes are handed back. Cancel hands back nothing. An
// exception of `check` ends the dialog and is rethrown once it is gone.
std::optional<DialogTexts> ShowOutputSettingsDialog(HWND owner, UserLanguage language,
                                                    const std::string& designLine,
                                                    const std::string& furtherProjects,
                                                    const DialogCheck& check);

// The dialog while it is open, the owner of the boxes its check shows; none otherwise.
HWND OpenSettingsDialog();

}  // namespace kwc2hx
