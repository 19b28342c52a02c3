#pragma once

#include <string>

#include "texts/Message.h"
#include "texts/UserLanguage.h"

namespace kwc2hx {

// The text `id` of the string tables in `language`, or in English when that language lacks
// it; empty for a name that no language has. On Windows it comes from the module's string tables in the
// code page the narrow Windows functions read (CP_ACP), as every other text the plug-in shows; on Linux
// from the same tables, compiled in, in UTF-8.
std::string LoadText(TextId id, UserLanguage language);

// `message` in `language`, each of its texts from LoadText.
std::string Say(const Message& message, UserLanguage language);

}  // namespace kwc2hx
