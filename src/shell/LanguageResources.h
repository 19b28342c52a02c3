#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "texts/TextId.h"
#include "texts/UserLanguage.h"

namespace kwc2hx {

// The module's resources in the language the plug-in chose, not in the one the resource loader would
// guess from the thread; each falls back on the English one.

// Text `id` of `module`'s string tables in `language` (else English), converted to CP_ACP; empty when
// neither has it.
std::string LoadTextFrom(HMODULE module, TextId id, UserLanguage language);

// A copy of dialog template `id` of `module` in `language` (else English); empty when neither has it.
std::vector<unsigned char> DialogTemplateFrom(HMODULE module, int id, UserLanguage language);

// The modal dialog `id` of `module` in `language` (else English), as DialogBoxParamA shows it; -1
// when there is no such template.
INT_PTR DialogBoxInLanguage(HMODULE module, int id, UserLanguage language, HWND owner, DLGPROC procedure,
                            LPARAM parameter);

}  // namespace kwc2hx
