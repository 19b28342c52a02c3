#pragma once

#include <cstdint>

namespace kwc2hx {

// The languages the plug-in speaks. Every other language gets English, whose texts are the originals.
enum class UserLanguage { kEnglish, kGerman, kFrench };

// The language the user reads: on Windows the primary language of the display language (any German,
// any French), on Linux the first of ours in LANGUAGE, else the one LC_ALL, LC_MESSAGES or LANG names,
// in the C library's order; English in the C locale.
UserLanguage CurrentUserLanguage();

// The language id, as Windows numbers them, that the resources of `language` are stored under.
std::uint16_t ResourceLanguageId(UserLanguage language);

}  // namespace kwc2hx
