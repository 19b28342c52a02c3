#pragma once

#include <string>

#include "texts/Message.h"
#include "texts/UserLanguage.h"

namespace kwc2hx {

// The text of `id` in `language` from the string tables compiled in, in UTF-8, or the English one when
// that language lacks it; empty for an id that no table has.
std::string CompiledText(int id, UserLanguage language);

// `message` in English: what the command line shows, and every error's what().
std::string EnglishText(const Message& message);

}  // namespace kwc2hx
