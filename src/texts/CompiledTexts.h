#pragma once

#include <span>
#include <string>

#include "texts/Message.h"
#include "texts/TableText.h"
#include "texts/UserLanguage.h"

namespace kwc2hx {

// Every line of every language's string table compiled in, in the tables' order.
std::span<const TableText> CompiledTable();

// The text `id` in `language` from the string tables compiled in, in UTF-8, or the English one when
// that language lacks it; empty for a name that no table has.
std::string CompiledText(TextId id, UserLanguage language);

// `message` in `language`, each of its texts from CompiledText: what the command line shows.
std::string InLanguage(const Message& message, UserLanguage language);

// `message` in English: every error's what(), and what files hold whatever the user's language.
std::string EnglishText(const Message& message);

}  // namespace kwc2hx
