#pragma once

#include <string>

#include "exchange/ExchangeError.h"
#include "texts/UserLanguage.h"

namespace kwc2hx {

// A reading error as the plug-in's user reads it, in `language` (ReadErrorMessage, from the module's
// texts): "the exchange file ends early at byte 10234, in part 3 "Wing", polygon 7, its normal";
// "die Austauschdatei endet vorzeitig bei Byte 10234, in Teil 3 „Wing“, Polygon 7, Feld „vertexIndices“".
std::string ReadErrorText(const ExchangeError& error, UserLanguage language);

}  // namespace kwc2hx
