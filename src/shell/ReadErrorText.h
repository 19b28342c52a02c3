#pragma once

#include <string>

#include "exchange/ExchangeError.h"
#include "texts/UserLanguage.h"

namespace kwc2hx {

// A reading error as the plug-in's user reads it, its frame in `language`: the byte offset kept, the records
// and the field in words. "the exchange file ends early at byte 10234, in part 3 "Wing", polygon 7, its
// normal".
std::string ReadErrorText(const ExchangeError& error, UserLanguage language);

}  // namespace kwc2hx
