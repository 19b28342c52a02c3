#pragma once

#include <string>

#include "texts/Message.h"
#include "texts/UserLanguage.h"

namespace kwc2hx {

// The language the command line speaks: the user's (CurrentUserLanguage), asked once per run.
UserLanguage CommandLineLanguage();

// `message` in the command line's language, from the tables compiled in (UTF-8).
std::string Said(const Message& message);

}  // namespace kwc2hx
